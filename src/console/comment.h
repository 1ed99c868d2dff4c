// The comment window as a value: a text word-wrapped into lines, the first line shown
// and whether the window shows a text at all, with the rules of scrolling it by
// pages. Wrapping and scrolling need no screen; drawing the window is the console's.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "../record/charset.h"
#include "layout.h"
#include "screen.h"

namespace quib::console {

// The most lines a text is wrapped into; the rest of a longer text is not shown.
constexpr int kMaxCommentLines = 300;
// The widest line wrapText makes, whatever width it is asked for: that of the widest
// comment window.
constexpr int kMaxCommentWidth = layout::kWidestComment;

// A text wrapped into lines, and the text itself with its soft line breaks made
// spaces, as far as the wrapping read it; each line holds the bytes of its
// characters, which decode in shownAs as they did in the text.
struct WrappedText {
    std::vector<std::string> lines;
    std::string text;
    record::Charset shownAs;
};

// Wraps a text into lines of at most width cells (1 to 72), at most 300 lines; the
// text is read as characters of the charset (one a byte in code page 437, and when it
// does not decode in the charset) and ends at its end or at its first NUL.
//
// A newline joins two lines of one paragraph (a soft break) unless it follows a
// newline, or a newline or a space follows it: those end the line (hard breaks), so
// empty lines and indented lines stay as typed. One newline at the very start is
// skipped. At a soft break the spaces before it go, except the first character after
// the previous soft break, and one space stands for the break. A line full at the
// width ends after its last space, the word being read going on to the next line; a
// word longer than the width is cut into pieces. A wide character that would cross
// the width counts as filling the line: it goes on to the next line.
//
// With lineBreaks (the texts of an FF[4] record) every newline is a line break, none
// is skipped, and a tab stands for blanks up to the next multiple of 8 cells.
WrappedText wrapText(const std::string& text, int width,
                     const record::Charset& charset = record::cp437Charset(),
                     bool lineBreaks = false);

// The lines of wrapText, and where its soft line breaks (and tabs) stand, without a
// copy of the text: only what the lines hold is decoded (and the text is read through
// once to find its charset), so that a text of any size takes the memory of its 300
// lines.
struct WrappedLines {
    std::vector<std::string> lines;
    record::Charset shownAs;
    std::vector<std::size_t> blanks;  // the newlines and tabs that the lines show as spaces
};
WrappedLines wrapLines(std::string_view text, int width,
                       const record::Charset& charset = record::cp437Charset(),
                       bool lineBreaks = false);
// Makes the soft line breaks (and tabs) of the wrapped text spaces, as wrapText does.
void makeSoftBreaksSpaces(std::string& text, const WrappedLines& wrapped);

class CommentWindow {
public:
    // 12 lines are shown on the 80 x 25 screen, more on a taller one; a page moves by
    // one line less, so that the last line of a page is the first of the next.
    int shownLines() const { return shownLines_; }
    int pageStep() const { return shownLines_ - 1; }
    // The window's height: the first line shown stays where it is.
    void setShownLines(int lines) { shownLines_ = std::max(lines, 2); }

    // Shows new lines, from the first; their bytes are characters of the charset.
    void show(std::vector<std::string> lines,
              const record::Charset& charset = record::cp437Charset());
    // The window shows nothing; the lines are kept until the next show.
    void hide() { shown_ = false; }
    // A page down, while more lines remain from the top on than the window shows. False when the
    // window shows nothing, so that there is nothing to draw again.
    bool pageDown();
    // A page up, unless at the first line. False when nothing moved or the window
    // shows nothing.
    bool pageUp();

    bool shown() const { return shown_; }
    int top() const { return top_; }
    int lineCount() const { return int(lines_.size()); }
    // Line i of the wrapped text, or an empty line outside it.
    const std::string& line(int i) const;
    const record::Charset& charset() const { return charset_; }
    // Whether lines stand above the first shown, or below the last shown.
    bool moreAbove() const { return top_ != 0; }
    bool moreBelow() const { return lineCount() - top_ > shownLines_; }

private:
    std::vector<std::string> lines_;
    record::Charset charset_;
    int top_ = 0;
    int shownLines_ = layout::kCommentRows;
    bool shown_ = false;
};

// Draws the window's shown lines in the comment window of the screen's layout
// (columns 47 to 79 of rows 3 to 14 at 80 x 25), with the '-' and '+' markers beside
// its first and last rows.
void drawCommentWindow(Screen& screen, const CommentWindow& window);
// Blanks the window and its markers.
void clearCommentWindow(Screen& screen);

}  // namespace quib::console
