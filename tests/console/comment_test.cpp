// The comment window: word wrapping, the 12 shown lines with their markers, and
// scrolling by pages, as values and on the in-memory console.
#include <gtest/gtest.h>

#include <vector>

#include "../support/console_fixture.h"
#include "console/comment.h"
#include "console/console_display.h"

namespace quib::console {
namespace {

// Wraps the text as the comment window does; the text then holds its soft breaks as
// spaces.
std::vector<std::string> wrapped(std::string& text) {
    WrappedText w = wrapText(text, 33);
    text = w.text;
    return w.lines;
}

class CommentTest : public quib::testing::ConsoleFixture {
protected:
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

TEST(WrapTextTest, BreaksAndJoinsLines) {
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
        {std::string(30, 'a') + " hello world",
         {std::string(30, 'a') + " ", "hello world"},
         std::string(30, 'a') + " hello world"},
        {std::string(32, 'a') + " bc",
         {std::string(32, 'a') + " ", "bc"},
         std::string(32, 'a') + " bc"},
        {"ab " + x40, {"ab ", x33, "xxxxxxx"}, "ab " + x40},
        {std::string(32, 'a') + "\nbc",
         {std::string(32, 'a') + " ", "bc"},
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

// A comment of the tree is shown without a copy and stays as it was: its second
// showing is its first.
TEST_F(CommentTest, ACommentShownUnchangedKeepsItsSoftBreaks) {
    const std::string comment = "abc   \ndef";
    display.showUnchanged(comment);
    EXPECT_EQ(screen.rowText(3, 47, 56), "abc def   ");
    display.showUnchanged(comment);
    EXPECT_EQ(screen.rowText(3, 47, 56), "abc def   ");
}

TEST(WrapTextTest, KeepsAtMost300Lines) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += std::string(33, char('a' + i % 26));
    CommentWindow window;
    window.show(wrapText(text, 33).lines);
    EXPECT_EQ(window.lineCount(), 300);
    EXPECT_EQ(window.line(299), std::string(33, char('a' + 299 % 26)));
    EXPECT_EQ(window.line(300), "");
    // Every line holds at most the width, whatever the text.
    text = std::string(100, ' ') + "\n" + std::string(100, 'y') + " z\n\n" + std::string(70, ' ');
    for (const std::string& line : wrapText(text, 33).lines)
        EXPECT_LE(line.size(), 33u) << "line '" << line << "'";
}

TEST(WrapTextTest, WidthsOutsideOneTo72AreClampedAndANulEndsTheText) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"abc", 0, {"a", "b", "c", ""}, "abc"},
        {"ab cd", -5, {"a", "b", " ", "c", "d", ""}, "ab cd"},
        {std::string(80, 'x'),
         100,
         {std::string(72, 'x'), std::string(8, 'x')},
         std::string(80, 'x')},
        {std::string("ab\ncd\0ef\ngh", 11), 33, {"ab cd"}, std::string("ab cd\0ef\ngh", 11)},
    };
    for (const Case& c : cases) {
        WrappedText w = wrapText(c.text, c.width);
        EXPECT_EQ(w.lines, c.lines) << "width " << c.width;
        EXPECT_EQ(w.text, c.after) << "width " << c.width;
    }
}

// The scrolling rules on the window's value alone, without a screen.
TEST(CommentWindowTest, PagesMoveByElevenWhileMoreThanTwelveLinesRemain) {
    auto lines = [](int n) { return std::vector<std::string>(size_t(n), "x"); };
    CommentWindow window;
    EXPECT_FALSE(window.pageDown());  // nothing shown: nothing moves, nothing to draw
    EXPECT_FALSE(window.pageUp());
    struct Step {
        bool down;
        bool draw;
        int top;
        bool above, below;
    };
    struct Case {
        int lines;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {12, {{true, true, 0, false, false}, {false, false, 0, false, false}}},
        {13,
         {{true, true, 11, true, false},
          {true, true, 11, true, false},
          {false, true, 0, false, true},
          {false, false, 0, false, true}}},
        {30,
         {{true, true, 11, true, true},
          {true, true, 22, true, false},
          {true, true, 22, true, false},
          {false, true, 11, true, true},
          {false, true, 0, false, true}}},
        {300, {{true, true, 11, true, true}}},
    };
    for (const Case& c : cases) {
        window.show(lines(c.lines));
        EXPECT_TRUE(window.shown());
        EXPECT_EQ(window.top(), 0) << c.lines << " lines";
        for (const Step& s : c.steps) {
            EXPECT_EQ(s.down ? window.pageDown() : window.pageUp(), s.draw) << c.lines << " lines";
            EXPECT_EQ(window.top(), s.top) << c.lines << " lines";
            EXPECT_EQ(window.moreAbove(), s.above) << c.lines << " lines, top " << s.top;
            EXPECT_EQ(window.moreBelow(), s.below) << c.lines << " lines, top " << s.top;
        }
    }
    // Hidden, the window keeps its lines and its place but moves no more.
    window.show(lines(30));
    window.pageDown();
    window.hide();
    EXPECT_FALSE(window.shown());
    EXPECT_FALSE(window.pageDown());
    EXPECT_FALSE(window.pageUp());
    EXPECT_EQ(window.top(), 11);
    EXPECT_EQ(window.lineCount(), 30);
    EXPECT_EQ(window.line(29), "x");
    EXPECT_EQ(window.line(30), "");
    EXPECT_EQ(window.line(-1), "");
}

TEST_F(CommentTest, TwelveLinesFitAndAThirteenthShowsThePlusMarker) {
    std::string twelve = numberedLines(12);
    display.showText(twelve);
    EXPECT_EQ(window(), numberedWindow(' ', 1, 12, ' '));
    std::string thirteen = numberedLines(13);
    display.showText(thirteen);
    EXPECT_EQ(window(), numberedWindow(' ', 1, 12, '+'));
    press('k');
    EXPECT_EQ(display.comment().top(), 11);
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
        EXPECT_EQ(display.comment().top(), s.top) << "after " << s.key;
        EXPECT_EQ(window(), s.shown) << "after " << s.key;
    }
    // A new text starts at its first line.
    press('k');
    std::string other = numberedLines(13);
    display.showText(other);
    EXPECT_EQ(display.comment().top(), 0);
    EXPECT_EQ(window(), numberedWindow(' ', 1, 12, '+'));
}

TEST_F(CommentTest, ClearTextEmptiesTheWindowAndScrollingThenDoesNothing) {
    board::Board board;
    display.drawBoard(board);
    std::string text = numberedLines(30);
    display.showText(text);
    press('k');
    display.clearText();
    EXPECT_FALSE(display.comment().shown());
    EXPECT_EQ(window(), "|||||||||||");
    std::string before = screen.dump();
    int top = display.comment().top();
    press('k');
    press('i');
    EXPECT_EQ(screen.dump(), before);
    EXPECT_EQ(display.comment().top(), top);
    // The separator in column 45 and the file name stand through it all.
    for (int row = 3; row <= 21; ++row) EXPECT_EQ(screen.cell(45, row).byte, 0xB3) << row;
    // The wrapped lines stay until the next text.
    EXPECT_EQ(display.comment().line(29), " 30");
}

TEST_F(CommentTest, ShownLinesReplaceLongerOnesBeforeThem) {
    std::string longer = std::string(33, 'a') + std::string(33, 'b');
    display.showText(longer);
    std::string shorter = "short";
    display.showText(shorter);
    EXPECT_EQ(window(), " short|||||||||||");
    EXPECT_EQ(screen.cell(80, 3).byte, ' ');
}

// The texts of an FF[4] record: each newline is a line break, the first one too, and
// a tab stands for blanks to the next multiple of 8 cells of the line.
TEST(WrapTextTest, LineBreaksOfFf4Texts) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        Lines plain, ff4;
    };
    const std::vector<Case> cases = {
        {"one\ntwo\nthree", {"one two three"}, {"one", "two", "three"}},
        {"\nafter", {"after"}, {"", "after"}},
        {"a\tb\n12345678\tc", {"a\tb 12345678\tc"}, {"a       b", "12345678        c"}},
        {"x\t\ty", {"x\t\ty"}, {"x               y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrapText(c.text, 46).lines, c.plain);
        EXPECT_EQ(wrapText(c.text, 46, record::cp437Charset(), true).lines, c.ff4);
    }
    // A tab near the edge fills the line, and the text goes on on the next.
    EXPECT_EQ(wrapText("abcdefghij\tk", 12, record::cp437Charset(), true).lines,
              (Lines{"abcdefghij  ", "k"}));
}

}  // namespace
}  // namespace quib::console
