// The comment window: word wrapping, the 12 shown lines with their markers, and
// scrolling by pages, on the in-memory console.
#include <gtest/gtest.h>

#include <vector>

#include "../support/console_fixture.h"
#include "console/console_display.h"

namespace quib::console {
namespace {

class CommentTest : public quib::testing::ConsoleFixture {
protected:

    std::vector<std::string> wrapped(std::string& text) {
        display.wrapText(text, 33);
        std::vector<std::string> lines;
        for (int i = 0; i < display.commentLineCount; ++i) lines.push_back(display.commentLine(i));
        return lines;
    }
    // Rows 3 to 14 from the marker column, joined by "|", right-trimmed each.
    std::string window() const {
        std::string s;
        for (int row = 3; row <= 14; ++row) {
            std::string r = screen.rowText(row, 46);
            r.erase(r.find_last_not_of(' ') + 1);
            s += (row > 3 ? "|" : "") + r;
        }
        return s;
    }
    // A text of hard lines " 1", " 2", ... (a newline before a space is a hard break).
    static std::string numberedLines(int n) {
        std::string s = "1";
        for (int i = 2; i <= n; ++i) s += "\n " + std::to_string(i);
        return s;
    }
    // What the window shows of the numbered lines first to last, with the markers.
    static std::string numberedWindow(char top, int first, int last, char bottom) {
        std::string s;
        for (int k = 0; k < 12; ++k) {
            std::string row(1, k == 0 ? top : k == 11 ? bottom : ' ');
            if (first + k <= last) row += first + k == 1 ? "1" : " " + std::to_string(first + k);
            row.erase(row.find_last_not_of(' ') + 1);
            s += (k > 0 ? "|" : "") + row;
        }
        return s;
    }
    void press(char key) {
        keys.type(std::string(1, key));
        EXPECT_EQ(display.getCommand(nullptr), CMD_NONE);
    }

};

TEST_F(CommentTest, WrapTextBreaksAndJoinsLines) {
    const std::string x33(33, 'x'), x40(40, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        std::string after;  // the text once wrapped: soft breaks are spaces
    };
    const std::vector<Case> cases = {
        {"one\ntwo", {"one two"}, "one two"},
        {"one\n\ntwo", {"one", "", "two"}, "one\n\ntwo"},
        {"one\n two", {"one", " two"}, "one\n two"},
        {"abc   \ndef", {"abc def"}, "abc    def"},
        {"\nabc", {"abc"}, "\nabc"},  // one leading newline is skipped
        {"\n\nabc", {"", "abc"}, "\n\nabc"},
        {"abc\n", {"abc "}, "abc "},  // the end of the text is no newline or space
        {"ab  \n\ncd", {"ab  ", "", "cd"}, "ab  \n\ncd"},  // spaces before a hard break stay
        {"", {""}, ""},
        {x33, {x33, ""}, x33},
        {x40, {x33, "xxxxxxx"}, x40},
        // A line full inside a word ends after its last space.
        {std::string(30, 'a') + " hello world", {std::string(30, 'a') + " ", "hello world"},
         std::string(30, 'a') + " hello world"},
        {std::string(32, 'a') + " bc", {std::string(32, 'a') + " ", "bc"},
         std::string(32, 'a') + " bc"},
        {"ab " + x40, {"ab ", x33, "xxxxxxx"}, "ab " + x40},
        {std::string(32, 'a') + "\nbc", {std::string(32, 'a') + " ", "bc"},
         std::string(32, 'a') + " bc"},
        // Of the spaces before a soft break the segment keeps its first character.
        {"a\n   \nb", {"a", "  b"}, "a\n    b"},
        // Dropped spaces give their columns back to the line.
        {std::string(20, 'x') + "     \n" + std::string(10, 'y') + " z",
         {std::string(20, 'x') + " " + std::string(10, 'y') + " ", "z"},
         std::string(20, 'x') + "      " + std::string(10, 'y') + " z"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(wrapped(text), c.lines) << "text '" << c.text << "'";
        EXPECT_EQ(text, c.after) << "text '" << c.text << "'";
    }
}

TEST_F(CommentTest, SpacesBeforeAFormerSoftBreakCountOnTheSecondShowing) {
    std::string comment = "abc   \ndef";
    display.showText(comment);
    EXPECT_EQ(screen.rowText(3, 47, 56), "abc def   ");
    display.showText(comment);
    EXPECT_EQ(screen.rowText(3, 47, 56), "abc    def");
}

TEST_F(CommentTest, WrapTextKeepsAtMost300Lines) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += std::string(33, char('a' + i % 26));
    display.wrapText(text, 33);
    EXPECT_EQ(display.commentLineCount, 300);
    EXPECT_EQ(display.commentLine(299), std::string(33, char('a' + 299 % 26)));
    EXPECT_EQ(display.commentLine(300), "");
    // Every line holds at most the width, whatever the text.
    text = std::string(100, ' ') + "\n" + std::string(100, 'y') + " z\n\n" + std::string(70, ' ');
    display.wrapText(text, 33);
    for (int i = 0; i < display.commentLineCount; ++i)
        EXPECT_LE(display.commentLine(i).size(), 33u) << "line " << i;
}

TEST_F(CommentTest, TwelveLinesFitAndAThirteenthShowsThePlusMarker) {
    std::string twelve = numberedLines(12);
    display.showText(twelve);
    EXPECT_EQ(window(), numberedWindow(' ', 1, 12, ' '));
    std::string thirteen = numberedLines(13);
    display.showText(thirteen);
    EXPECT_EQ(window(), numberedWindow(' ', 1, 12, '+'));
    press('k');
    EXPECT_EQ(display.commentTop, 11);
    EXPECT_EQ(window(), "- 12|  13||||||||||");
    press('i');
    EXPECT_EQ(window(), numberedWindow(' ', 1, 12, '+'));
}

TEST_F(CommentTest, PagesOverlapByOneLineAndStopAtTheEnds) {
    std::string text = numberedLines(30);
    display.showText(text);
    struct Step {
        char key;
        int top;
        std::string shown;
    };
    for (const Step& s : {Step{'k', 11, numberedWindow('-', 12, 23, '+')},
                          Step{'k', 22, numberedWindow('-', 23, 30, ' ')},
                          Step{'k', 22, numberedWindow('-', 23, 30, ' ')},
                          Step{'i', 11, numberedWindow('-', 12, 23, '+')},
                          Step{'i', 0, numberedWindow(' ', 1, 12, '+')},
                          Step{'i', 0, numberedWindow(' ', 1, 12, '+')}}) {
        press(s.key);
        EXPECT_EQ(display.commentTop, s.top) << "after " << s.key;
        EXPECT_EQ(window(), s.shown) << "after " << s.key;
    }
    // A new text starts at its first line.
    press('k');
    std::string other = numberedLines(13);
    display.showText(other);
    EXPECT_EQ(display.commentTop, 0);
    EXPECT_EQ(window(), numberedWindow(' ', 1, 12, '+'));
}

TEST_F(CommentTest, ClearTextEmptiesTheWindowAndScrollingThenDoesNothing) {
    board::Board board;
    display.drawBoard(board);
    std::string text = numberedLines(30);
    display.showText(text);
    display.scrollCommentDown();
    display.clearText();
    EXPECT_FALSE(display.commentShown);
    EXPECT_EQ(window(), "|||||||||||");
    std::string before = screen.dump();
    int16_t top = display.commentTop;
    press('k');
    press('i');
    EXPECT_EQ(screen.dump(), before);
    EXPECT_EQ(display.commentTop, top);
    // The separator in column 45 and the file name stand through it all.
    for (int row = 3; row <= 21; ++row) EXPECT_EQ(screen.cell(45, row).byte, 0xB3) << row;
    // The wrapped lines stay until the next text.
    EXPECT_EQ(display.commentLine(29), " 30");
}

TEST_F(CommentTest, ShownLinesReplaceLongerOnesBeforeThem) {
    std::string longer = std::string(33, 'a') + std::string(33, 'b');
    display.showText(longer);
    std::string shorter = "short";
    display.showText(shorter);
    EXPECT_EQ(window(), " short|||||||||||");
    EXPECT_EQ(screen.cell(80, 3).byte, ' ');
}

}  // namespace
}  // namespace quib::console
