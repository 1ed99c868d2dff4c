// Reading the root of a game from its bytes, for the values that name it.
#include "root_values.h"

namespace quib::record {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::vector<std::string> rootValues(std::string_view game,
                                    const std::vector<std::string_view>& ids) {
    std::vector<std::string> values(ids.size());
    std::vector<bool> found(ids.size(), false);
    std::size_t i = game.find(';');
    if (i == std::string_view::npos) return values;
    ++i;
    std::string id;
    while (i < game.size()) {
        const char c = game[i];
        if (c == ';' || c == '(' || c == ')') break;  // the root ends
        if (c >= 'A' && c <= 'Z') {
            if (i > 0 && game[i - 1] == ']') id.clear();
            id += c;
            ++i;
            continue;
        }
        if (c != '[') {
            // Small letters of a long identifier are passed over; a blank ends an
            // identifier only when a value or another identifier follows.
            if (!(c >= 'a' && c <= 'z') && !isBlank(c)) id.clear();
            ++i;
            continue;
        }
        // A value: up to its closing bracket, escapes undone.
        std::string value;
        for (++i; i < game.size() && game[i] != ']'; ++i) {
            char v = game[i];
            if (v == '\\' && i + 1 < game.size()) v = game[++i];
            if (v == '\n' || v == '\r' || v == '\t') v = ' ';
            if (value.size() < kRootValueLimit) value += v;
        }
        if (i >= game.size()) break;  // a value that does not end: the root does not read
        ++i;
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (!found[k] && id == ids[k]) {
                found[k] = true;
                // Trimmed: a row shows the words, not the blanks around them.
                const std::size_t first = value.find_first_not_of(' ');
                const std::size_t last = value.find_last_not_of(' ');
                values[k] = first == std::string::npos ? "" : value.substr(first, last - first + 1);
            }
        // A property's further values follow with only blanks between.
        std::size_t j = i;
        while (j < game.size() && isBlank(game[j])) ++j;
        if (j >= game.size() || game[j] != '[') id.clear();
    }
    return values;
}

}  // namespace quib::record
