/*
 * Keeps the raw bytes of a text in a cell behind its text property and turns them into text in two
 * ways. The cell is found by list order: the text, its continuation cell if there is one, then the
 * bytes. readText tells whether a new text still matches the kept bytes, while shownText puts them
 * through modernText for display.
 */
#include "text_bytes.h"

namespace quib::tree {

namespace {

// The length of the line end at bytes[at] (LF, CR, CR LF, LF CR or CR CR LF).
std::size_t lineEndLength(std::string_view bytes, std::size_t at) {
    // A look past the end counts as no match, so a CR or LF as the last byte has length 1.
    auto is = [&](std::size_t k, char c) { return at + k < bytes.size() && bytes[at + k] == c; };
    if (is(0, '\r')) {
        if (is(1, '\r') && is(2, '\n')) return 3;
        return is(1, '\n') ? 2 : 1;
    }
    return is(1, '\r') ? 2 : 1;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

const Property* textBytesOf(const Property* text) {
    if (text == nullptr) return nullptr;
    const Property* p = continuationOf(text) != nullptr ? text->next->next : text->next;
    return p != nullptr && p->type == T_TEXTBYTES ? p : nullptr;
}

void keepTextBytes(Property* text, std::string bytes) {
    Property* cell = newProperty(T_TEXTBYTES, "Memory allocation failure (keepTextBytes)");
    cell->kept().text = std::move(bytes);
    keepAfter(continuationOf(text) != nullptr ? text->next.get() : text, cell);
}

void dropTextBytesUnlessSame(Node* node, const Property* text, std::string_view newText) {
    const Property* bytes = textBytesOf(text);
    if (bytes == nullptr || readText(bytes->kept().text) == newText) return;
    // Walks the links rather than the cells, so that the link to the cell can be set to its
    // successor before the cell is deleted.
    for (PropLink* link = node->properties.link(); *link != nullptr; link = &(*link)->next) {
        if (*link == bytes) {
            Property* gone = *link;
            *link = gone->next;
            delete gone;
            return;
        }
    }
}

std::string readText(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        // A backslash as the last byte escapes nothing and stays. Backslash CR LF still gives a
        // newline here, but nothing in modernText.
        if (c == '\\' && i + 1 < bytes.size()) c = bytes[++i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else if (c != 0) {
            out += c;
        }
    }
    return out;
}

std::string modernText(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        const bool escaped = c == '\\' && i + 1 < bytes.size();
        if (escaped) c = bytes[++i];
        if (isLineEnd(c)) {
            // i is on the first byte of the line end, escaped or not, and the loop's ++i takes the
            // last step: CR CR LF adds 2 here, then 1.
            i += lineEndLength(bytes, i) - 1;
            if (!escaped) out += '\n';
        } else {
            out += c == 0 ? ' ' : c;
        }
    }
    return out;
}

// The result may refer to made, which must then outlive its use.
const std::string& shownText(const Property& text, bool modern, std::string& made) {
    const Property* bytes = modern ? textBytesOf(&text) : nullptr;
    if (bytes == nullptr) return text.text();
    made = modernText(bytes->kept().text);
    return made;
}

}  // namespace quib::tree
