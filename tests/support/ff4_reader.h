// A small reader of FF[4] records of the tests' own, which shares nothing with quib's
// reader: it takes a record as an FF[4] program does and says what it found wrong.
// Identifiers are upper-case letters only; a text's line end is a line break and a
// backslash before a line end a soft break, which goes; a property stands once in a
// node. The first game of the input is read, after any text before its "(".
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quib::testing::ff4 {

struct Property {
    std::string id;
    std::vector<std::string> values;  // as written between the brackets
};

struct Node {
    std::vector<Property> properties;
    std::vector<std::size_t> children;  // places in Game::nodes
    // The values of the property, none when the node has no such property.
    const Property* find(const std::string& id) const {
        for (const Property& p : properties)
            if (p.id == id) return &p;
        return nullptr;
    }
};

struct Game {
    std::vector<Node> nodes;  // in the order of the file, the root first
    // What an FF[4] program would refuse: "invalid identifier Black", "no game",
    // "unclosed tree".
    std::vector<std::string> errors;
    // Per node, the identifiers that stand more than once in it, which an FF[4]
    // program refuses too unless the record read had them so.
    std::vector<std::vector<std::string>> repeated;
};

// A text value as FF[4] means it: escapes undone, soft breaks removed, line ends kept
// as written.
inline std::string textOf(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        if (next == '\n' || next == '\r') {
            // A soft break: the line end, of one or two bytes, goes with the backslash.
            if (i + 1 < value.size() && (value[i + 1] == '\n' || value[i + 1] == '\r') &&
                value[i + 1] != next)
                ++i;
            continue;
        }
        out += next;
    }
    return out;
}

class Reader {
public:
    explicit Reader(const std::string& bytes) : s_(bytes) {}

    Game read() {
        while (i_ < s_.size() && s_[i_] != '(') ++i_;
        if (i_ == s_.size()) {
            game_.errors.push_back("no game");
            return game_;
        }
        // Trees are read with a stack of the node each open tree hangs below.
        std::vector<std::size_t> open;
        std::size_t current = kNone;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '(') {
                open.push_back(current);
                ++i_;
            } else if (c == ')') {
                current = open.back();
                open.pop_back();
                ++i_;
                if (open.empty()) break;
            } else if (c == ';') {
                ++i_;
                current = node(current);
            } else if (isBlank(c)) {
                ++i_;
            } else {
                game_.errors.push_back(std::string("stray byte ") + c);
                ++i_;
            }
        }
        if (!open.empty()) game_.errors.push_back("unclosed tree");
        return game_;
    }

private:
    static constexpr std::size_t kNone = std::size_t(-1);
    static bool isBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    std::size_t node(std::size_t parent) {
        const std::size_t n = game_.nodes.size();
        game_.nodes.emplace_back();
        game_.repeated.emplace_back();
        if (parent != kNone) game_.nodes[parent].children.push_back(n);
        std::map<std::string, int> seen;
        for (;;) {
            while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
            if (i_ == s_.size() || s_[i_] == ';' || s_[i_] == '(' || s_[i_] == ')') break;
            Property p;
            std::string written;
            while (i_ < s_.size() &&
                   std::string_view("[;()").find(s_[i_]) == std::string_view::npos &&
                   !isBlank(s_[i_]))
                written += s_[i_++];
            while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
            bool valid = !written.empty();
            for (char c : written) valid = valid && c >= 'A' && c <= 'Z';
            if (!valid) game_.errors.push_back("invalid identifier " + written);
            p.id = written;
            while (i_ < s_.size() && s_[i_] == '[') {
                p.values.push_back(value());
                while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
            }
            if (p.values.empty()) game_.errors.push_back("no value for " + written);
            if (++seen[p.id] == 2) game_.repeated[n].push_back(p.id);
            game_.nodes[n].properties.push_back(std::move(p));
        }
        return n;
    }

    std::string value() {
        std::string v;
        ++i_;
        while (i_ < s_.size() && s_[i_] != ']') {
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) v += s_[i_++];
            v += s_[i_++];
        }
        if (i_ == s_.size())
            game_.errors.push_back("unclosed value");
        else
            ++i_;
        return v;
    }

    const std::string& s_;
    std::size_t i_ = 0;
    Game game_;
};

inline Game read(const std::string& bytes) { return Reader(bytes).read(); }

// The first property repeated in a node of the save that the same node of the record
// read did not repeat ("C in node 3"), or empty; nodes are matched by their place in
// the file, which a save keeps.
inline std::string newRepeat(const Game& read, const Game& saved) {
    for (std::size_t n = 0; n < saved.repeated.size(); ++n)
        for (const std::string& id : saved.repeated[n]) {
            bool before = false;
            if (n < read.repeated.size())
                for (const std::string& r : read.repeated[n]) before = before || r == id;
            if (!before) return id + " in node " + std::to_string(n);
        }
    return "";
}

}  // namespace quib::testing::ff4
