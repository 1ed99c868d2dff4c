#include "modern_marks.h"

#include <string>
#include <string_view>

namespace quib::tree {

namespace {

// One value of a kept property: where it stands in the text, brackets included, and
// its point ("dd" of "[dd]" or "[dd:A]") and label text.
struct Value {
    std::size_t begin, end;
    std::string_view point, label;
};

// The values of the kept text after its identifier, in order; the walk stops at
// anything that is no value.
template <class F>
void forEachValue(const std::string& text, F f) {
    std::size_t i = text.find('[');
    while (i != std::string::npos && i < text.size() && text[i] == '[') {
        std::size_t end = i + 1;
        while (end < text.size() && text[end] != ']') end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size()) return;
        const std::string_view raw = std::string_view(text).substr(i + 1, end - i - 1);
        const std::size_t colon = raw.find(':');
        f(Value{i, end + 1, raw.substr(0, colon),
                colon == std::string_view::npos ? std::string_view() : raw.substr(colon + 1)});
        i = text.find_first_not_of(" \t\r\n", end + 1);
    }
}

std::string pointText(int x, int y) { return {board::pointLetter(x), board::pointLetter(y)}; }

// The node's kept property of the markup kind, or none.
Property* markupProperty(Node* node, MarkupKind kind) {
    Property* found = nullptr;
    for (Property* p = node->properties.cells(); p != nullptr; p = p->next)
        if (holdsMarkup(*p) && markupKind(p->kept().text) == kind) found = p;
    return found;
}

void unlink(Node* node, Property* gone) {
    for (PropLink* link = node->properties.link(); *link != nullptr; link = &(*link)->next) {
        if (*link == gone) {
            *link = gone->next;
            delete gone;
            return;
        }
    }
}

// Takes the value of the point out of the property of the kind; false when it has none.
bool removeAt(Node* node, MarkupKind kind, int x, int y) {
    Property* p = markupProperty(node, kind);
    if (p == nullptr) return false;
    const std::string point = pointText(x, y);
    std::string text = p->kept().text;
    std::size_t begin = 0, end = 0, values = 0;
    forEachValue(text, [&](const Value& v) {
        ++values;
        if (end == 0 && v.point == point) begin = v.begin, end = v.end;
    });
    if (end == 0) return false;
    if (values == 1) {
        unlink(node, p);
    } else {
        text.erase(begin, end - begin);
        p->kept().text = dupstr(text);
    }
    return true;
}

}  // namespace

MarkChange toggleModernMark(Node* node, MarkupKind kind, int x, int y) {
    if (removeAt(node, kind, x, y)) return MarkChange::Removed;
    std::string value = "[" + pointText(x, y);
    if (kind == MarkupKind::Label) {
        bool used[kModernLetters] = {};
        if (const Property* labels = markupProperty(node, kind))
            forEachValue(labels->kept().text, [&](const Value& v) {
                if (v.label.size() == 1 && v.label[0] >= 'a' && v.label[0] < 'a' + kModernLetters)
                    used[v.label[0] - 'a'] = true;
            });
        int letter = 0;
        while (letter < kModernLetters && used[letter]) ++letter;
        if (letter == kModernLetters) return MarkChange::None;
        value += ':';
        value += char('a' + letter);
    }
    value += ']';
    removeAt(node, kind == MarkupKind::Label ? MarkupKind::Cross : MarkupKind::Label, x, y);
    if (Property* p = markupProperty(node, kind)) {
        p->kept().text = dupstr(p->kept().text + value);
    } else {
        Property* made = newProperty(T_KEPT, "Memory allocation failure (toggleModernMark)");
        made->kept().text = dupstr((kind == MarkupKind::Label ? "LB" : "MA") + value);
        pushProp(node, made);
    }
    return MarkChange::Added;
}

}  // namespace quib::tree
