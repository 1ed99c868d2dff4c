// The comment window: word-wrapped texts in 12 lines of 33 characters, scrolled by
// pages of 11 lines.
#include "console_display.h"

namespace quib::console {

// TODO(comment): wrapping and drawing.
void ConsoleDisplay::showText(std::string&) {}
void ConsoleDisplay::clearText() { commentShown = false; }
void ConsoleDisplay::wrapText(std::string&, int) {}
void ConsoleDisplay::drawComment(int) {}
void ConsoleDisplay::scrollCommentDown() {}
void ConsoleDisplay::scrollCommentUp() {}
const std::string& ConsoleDisplay::commentLine(int i) const {
    static const std::string empty;
    return i < commentLineCount ? commentLines[i] : empty;
}

}  // namespace quib::console
