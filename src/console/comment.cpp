// The comment window: word-wrapped texts in 12 lines of 33 characters, scrolled by
// pages of 11 lines.
#include <algorithm>

#include "console_display.h"

namespace quib::console {

namespace {

constexpr int kWidth = 33;
constexpr int kMaxWidth = 49;
constexpr int kShownLines = 12;
// A page down keeps the last line of the page as the first of the next.
constexpr int kPageStep = 11;
constexpr int kFirstRow = 3;
constexpr int kLastRow = kFirstRow + kShownLines - 1;
constexpr int kTextColumn = 47;
constexpr int kMarkerColumn = 46;

}  // namespace

void ConsoleDisplay::showText(std::string& text) {
    commentShown = true;
    commentTop = 0;
    wrapText(text, kWidth);
    drawComment(0);
}

void ConsoleDisplay::clearText() {
    commentShown = false;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        screen_.moveCursor(kTextColumn, row);
        screen_.clearToEndOfRow();
    }
    screen_.moveCursor(kMarkerColumn, kFirstRow);
    screen_.writeChar(' ');
    screen_.moveCursor(kMarkerColumn, kLastRow);
    screen_.writeChar(' ');
}

// A newline joins two lines of one paragraph (a soft break) unless it follows a
// newline, or a newline or a space follows it: those end the line (hard breaks), so
// empty lines and indented lines stay as typed. Soft breaks become spaces in the text
// itself. A line full at the width ends after its last space; a word longer than the
// width is cut into pieces.
void ConsoleDisplay::wrapText(std::string& text, int width) {
    width = std::clamp(width, 1, kMaxWidth);
    const size_t size = text.size();
    auto at = [&](size_t i) -> char { return i < size ? text[i] : '\0'; };

    commentLineCount = 0;
    commentLines[0].clear();
    // The line being built is commentLines[commentLineCount]; the pending segment is
    // text[segStart, segStart + seg), not yet copied onto it.
    size_t i = 0;
    if (at(0) == '\n') i = 1;
    size_t segStart = i;
    int col = 0, seg = 0, word = 0;
    auto append = [&](size_t from, int length) {
        commentLines[commentLineCount].append(text, from, size_t(length));
    };
    auto endLine = [&] {
        ++commentLineCount;
        if (commentLineCount < kCommentLines) commentLines[commentLineCount].clear();
    };

    for (;;) {
        const char ch = at(i);
        ++i;
        ++col;
        ++seg;
        ++word;
        if (ch == ' ') {
            word = 0;
        } else if (ch == '\n' && at(i - 2) != '\n' && at(i) != '\n' && at(i) != ' ') {
            // Spaces before the break go, but not the segment's first character.
            text[i - 1] = ' ';
            size_t end = i - 1;
            while (end > segStart + 1 && text[end - 1] == ' ') {
                --end;
                --col;
            }
            append(segStart, int(end - segStart));
            commentLines[commentLineCount] += ' ';
            segStart = i;
            seg = 0;
            word = 0;
        } else if (ch == '\n' || ch == '\0') {
            append(segStart, seg - 1);
            endLine();
            segStart = i;
            col = seg = word = 0;
        }
        if (col == width) {
            if (col != word) {
                append(segStart, seg - word);
                segStart += size_t(seg - word);
                col = seg = word;
            } else {
                append(segStart, width);
                segStart = i;
                col = seg = word = 0;
            }
            endLine();
        }
        if (ch == '\0' || commentLineCount >= kCommentLines) break;
    }
}

void ConsoleDisplay::drawComment(int top) {
    screen_.moveCursor(kMarkerColumn, kFirstRow);
    screen_.writeChar(top != 0 ? '-' : ' ');
    screen_.moveCursor(kMarkerColumn, kLastRow);
    screen_.writeChar(commentLineCount - top > kShownLines ? '+' : ' ');
    for (int k = kShownLines - 1; k >= 0; --k) {
        screen_.moveCursor(kTextColumn, kFirstRow + k);
        putLimited(commentLine(top + k), kMaxWidth);
        screen_.clearToEndOfRow();
    }
}

void ConsoleDisplay::scrollCommentDown() {
    if (!commentShown) return;
    if (commentLineCount - kShownLines > commentTop) commentTop = int16_t(commentTop + kPageStep);
    drawComment(commentTop);
}

void ConsoleDisplay::scrollCommentUp() {
    if (!commentShown || commentTop == 0) return;
    commentTop = int16_t(commentTop - kPageStep);
    drawComment(commentTop);
}

const std::string& ConsoleDisplay::commentLine(int i) const {
    static const std::string empty;
    return i >= 0 && i < commentLineCount ? commentLines[i] : empty;
}

}  // namespace quib::console
