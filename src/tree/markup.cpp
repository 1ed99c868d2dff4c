#include "markup.h"

#include <algorithm>
#include <array>

#include "../board/board.h"

namespace quib::tree {

namespace {

struct MarkupName {
    std::string_view id;
    MarkupKind kind;
};
constexpr std::array<MarkupName, 8> kMarkupNames{{
    {"LB", MarkupKind::Label},
    {"TR", MarkupKind::Triangle},
    {"CR", MarkupKind::Circle},
    {"SQ", MarkupKind::Square},
    {"MA", MarkupKind::Cross},
    {"DD", MarkupKind::Dimmed},
    {"TB", MarkupKind::BlackTerritory},
    {"TW", MarkupKind::WhiteTerritory},
}};

// Which markup wins a point that has more than one: the higher.
int rank(MarkupKind kind) {
    switch (kind) {
        case MarkupKind::Label: return 5;
        case MarkupKind::Cross: return 4;
        case MarkupKind::Triangle: return 3;
        case MarkupKind::Circle: return 2;
        case MarkupKind::Square: return 1;
        case MarkupKind::Dimmed: return 0;
        case MarkupKind::BlackTerritory:
        case MarkupKind::WhiteTerritory:
        case MarkupKind::LastMove: return -1;
    }
    return 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v'; }

// A coordinate letter: "a" to "z" are 0 to 25, "A" to "Z" 26 to 51; -1 for anything
// else.
int coordinate(char c) { return board::letterCoordinate(c); }

// A value as the record means it: each escaped character stands for itself, and an
// escaped line end (a soft line break) is nothing. In a text, line ends and other
// blanks become blanks.
std::string unescape(std::string_view raw, bool text) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size()) break;
            c = raw[i];
            if (c == '\n' || c == '\r') continue;
        }
        out += text && isBlank(c) ? ' ' : c;
    }
    return out;
}

// The point of two coordinate letters, when it lies on the board.
std::optional<board::Point> pointOf(std::string_view value, int size) {
    if (value.size() != 2) return std::nullopt;
    const int x = coordinate(value[0]), y = coordinate(value[1]);
    if (x < 0 || y < 0 || !board::onBoard(x, y, size)) return std::nullopt;
    return board::Point{int16_t(x), int16_t(y)};
}

// A point "aa" or a rectangle "aa:cc" between two corners; the points of the
// rectangle that lie off the board are passed over.
void readPoints(std::string_view value, int size, MarkupKind kind, Markup& out) {
    if (value.size() == 2) {
        if (auto p = pointOf(value, size)) out.push_back(MarkupPoint{p->x, p->y, kind, {}});
        return;
    }
    if (value.size() != 5 || value[2] != ':') return;
    const int x1 = coordinate(value[0]), y1 = coordinate(value[1]);
    const int x2 = coordinate(value[3]), y2 = coordinate(value[4]);
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) return;
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            if (board::onBoard(x, y, size))
                out.push_back(MarkupPoint{int16_t(x), int16_t(y), kind, {}});
}

// A label "dd:text": the point before the first colon that is not escaped, the text
// after it.
void readLabel(std::string_view raw, int size, Markup& out) {
    std::size_t colon = 0;
    while (colon < raw.size() && raw[colon] != ':') colon += raw[colon] == '\\' ? 2 : 1;
    if (colon >= raw.size()) return;
    auto p = pointOf(unescape(raw.substr(0, colon), false), size);
    std::string text = unescape(raw.substr(colon + 1), true);
    if (!p || text.find_first_not_of(' ') == std::string::npos) return;
    out.push_back(MarkupPoint{p->x, p->y, MarkupKind::Label, std::move(text)});
}

}  // namespace

std::optional<MarkupKind> markupKind(std::string_view keptText) {
    const std::size_t end = keptText.find('[');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view id = keptText.substr(0, end);
    for (const MarkupName& name : kMarkupNames)
        if (name.id == id) return name.kind;
    return std::nullopt;
}

bool holdsMarkup(const Property& property) {
    if (property.type != T_KEPT) return false;
    const std::string* kept = property.textIf();
    return kept != nullptr && markupKind(*kept).has_value();
}

void readMarkup(std::string_view keptText, int size, Markup& out) {
    const std::optional<MarkupKind> kind = markupKind(keptText);
    if (!kind) return;
    std::size_t i = keptText.find('[');
    while (i < keptText.size()) {
        if (keptText[i] != '[') {
            if (!isBlank(keptText[i])) return;  // not a list of values: nothing more
            ++i;
            continue;
        }
        // The value up to its closing bracket, escapes as written.
        std::size_t end = i + 1;
        while (end < keptText.size() && keptText[end] != ']') end += keptText[end] == '\\' ? 2 : 1;
        if (end >= keptText.size()) return;  // a value that is not closed
        const std::string_view raw = keptText.substr(i + 1, end - i - 1);
        if (*kind == MarkupKind::Label) {
            readLabel(raw, size, out);
        } else {
            readPoints(unescape(raw, false), size, *kind, out);
        }
        i = end + 1;
    }
}

Markup markupOf(const Node* node, int size) {
    Markup all;
    for (const Property* p = node->properties.cells(); p != nullptr; p = p->next)
        if (holdsMarkup(*p)) readMarkup(p->kept().text, size, all);
    if (all.empty()) return all;
    // The entry that a point shows, by its place in all.
    std::array<int, board::kMaxBoardSize * board::kMaxBoardSize> shown;
    shown.fill(-1);
    for (int i = 0; i < int(all.size()); ++i) {
        int& at = shown[size_t(all[size_t(i)].x * board::kMaxBoardSize + all[size_t(i)].y)];
        if (at < 0 || rank(all[size_t(i)].kind) > rank(all[size_t(at)].kind)) at = i;
    }
    Markup out;
    for (int i = 0; i < int(all.size()); ++i)
        if (shown[size_t(all[size_t(i)].x * board::kMaxBoardSize + all[size_t(i)].y)] == i)
            out.push_back(std::move(all[size_t(i)]));
    return out;
}

}  // namespace quib::tree
