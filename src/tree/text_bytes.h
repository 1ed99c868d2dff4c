// The bytes of a comment or a name exactly as read, kept in a cell after the text
// when the text alone does not tell them: a CR, a zero byte or a soft break (a
// backslash before a line end). An FF[4] record is written back from them and its
// comment shown as they mean it; a text that quib changes lets them go.
#pragma once

#include <string>
#include <string_view>

#include "node.h"

namespace quib::tree {

// The kept bytes of the text property (a T_TEXTBYTES cell after it, past the further
// values kept after it), or none.
const Property* textBytesOf(const Property* text);
// Keeps the bytes after the text property (and after its further values, which the
// caller keeps first).
void keepTextBytes(Property* text, std::string bytes);
// Lets the kept bytes of the node's text property go unless the new text is the one
// they were read as: a text changed is written as quib writes texts.
void dropTextBytesUnlessSame(Node* node, const Property* text, std::string_view newText);

// The text as quib reads it from the bytes: each escape taken literally, a CR or a
// CR LF one newline, zero bytes dropped.
std::string readText(std::string_view bytes);
// The text as FF[4] means it: escapes taken literally, a soft break gone, each line
// end one newline (LF, CR, CR LF, LF CR, CR CR LF), a zero byte a blank.
std::string modernText(std::string_view bytes);

// The text of the property as the comment window shows it: in an FF[4] record with
// its bytes kept, their FF[4] meaning, made in made; else the text itself.
const std::string& shownText(const Property& text, bool modern, std::string& made);

}  // namespace quib::tree
