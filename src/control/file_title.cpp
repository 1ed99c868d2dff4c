// The file name row.
#include "file_title.h"

#include <algorithm>
#include <cstddef>

namespace quib::control {

namespace {

// A name's characters are counted as UTF-8 ones, so that a cut never splits one.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int characters(const std::string& s) {
    int n = 0;
    for (char c : s) n += continuation(c) ? 0 : 1;
    return n;
}

// The last n characters of the text.
std::string lastCharacters(const std::string& s, int n) {
    if (n <= 0) return "";
    std::size_t at = s.size();
    for (int kept = 0; at > 0;) {
        --at;
        if (!continuation(s[at]) && ++kept == n) break;
    }
    return s.substr(at);
}

// The name in at most room characters: whole when it fits, else the last path
// components that fit, else its last characters.
std::string nameByItsEnd(const std::string& name, int room) {
    if (characters(name) <= room) return name;
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        std::string tail = name.substr(slash + 1);
        if (!tail.empty() && characters(tail) <= room) return tail;
    }
    return lastCharacters(name, room);
}

std::string counts(const FilePlace& place, int form) {
    auto count = [form](const char* what, int k, int n) {
        const std::string kn =
            std::to_string(k + 1) + (form == 0 ? " of " : "/") + std::to_string(n);
        return form == 2 ? "  " + kn : std::string("  ") + what + " " + kn;
    };
    std::string s;
    if (place.files > 1) s += count("file", place.file, place.files);
    if (place.games > 1) s += count("game", place.game, place.games);
    return s;
}

}  // namespace

std::string fileTitle(const std::string& name, const FilePlace& place, int width) {
    if (name.empty()) return "";
    constexpr int kShortestName = 8;
    const int least = std::min(kShortestName, characters(name));
    std::string tail = counts(place, 2);
    for (int form = 0; form < 2; ++form) {
        const std::string c = counts(place, form);
        if (width - int(c.size()) >= least) {
            tail = c;
            break;
        }
    }
    const int room = std::max(0, width - int(tail.size()));
    return nameByItsEnd(name, room) + tail;
}

}  // namespace quib::control
