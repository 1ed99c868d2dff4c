// The comment editor driven by scripted keys on the in-memory console.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../support/scripted_keys.h"
#include "console/console_display.h"

namespace quib::console {
namespace {

constexpr int kCtrlB = 2, kCtrlD = 4, kCtrlF = 6, kBackspace = 8, kLineFeed = 10, kEnter = 13,
              kCtrlN = 14, kCtrlP = 16, kCtrlX = 24, kEsc = 27, kDelete = 127;

// Keys from a script; at every read it notes where the cursor stands on the screen
// and what the message line says.
class WatchedKeys : public KeySource {
public:
    explicit WatchedKeys(const Screen& screen) : screen_(screen) {}
    struct Seen {
        int column, row;
        std::string message;
    };
    int readKey() override {
        std::string message = screen_.rowText(24, 2);
        message.erase(message.find_last_not_of(' ') + 1);
        seen.push_back({screen_.screenColumn(), screen_.screenRow(), message});
        return script.readKey();
    }
    ScriptedKeys script;
    std::vector<Seen> seen;

private:
    const Screen& screen_;
};

// A key script: text, single codes and extended keys (0 and a scan code).
struct Keys {
    std::vector<int> codes;
    Keys& text(const std::string& s) {
        for (unsigned char c : s) codes.push_back(c);
        return *this;
    }
    Keys& key(int code) {
        codes.push_back(code);
        return *this;
    }
    Keys& extended(int scan) {
        codes.push_back(0);
        codes.push_back(scan);
        return *this;
    }
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest() { display.open(); }

    std::optional<std::string> edit(std::optional<std::string> text, const Keys& script) {
        for (int code : script.codes) keys.script.key(code);
        display.editComment(text);
        EXPECT_TRUE(keys.script.empty()) << "the editor left keys unread";
        return text;
    }
    // The editor's window rows 3 to 15, columns 47 to 79, right-trimmed, joined by "|".
    std::string grid() const {
        std::string s;
        for (int row = 3; row <= 15; ++row) {
            std::string r = screen.rowText(row, 47, 79);
            r.erase(r.find_last_not_of(' ') + 1);
            s += (row > 3 ? "|" : "") + r;
        }
        return s;
    }

    board::GameState game;
    board::PlayState play;
    std::string fileName;
    Screen screen;
    WatchedKeys keys{screen};
    ConsoleDisplay display{screen, keys, {game, play, fileName}};
};

TEST_F(EditorTest, KeysBuildTheText) {
    const std::string x40(40, 'x');
    struct Case {
        const char* what;
        std::optional<std::string> text;
        Keys keys;
        std::optional<std::string> result;
    };
    const std::vector<Case> cases = {
        {"typing and ^D", std::nullopt, Keys().text("ab").key(kEnter).text("cd").key(kCtrlD),
         "ab\ncd"},
        {"^J is a line break too, ESC keeps", std::nullopt,
         Keys().text("ab").key(kLineFeed).text("cd").key(kEsc), "ab\ncd"},
        {"^D on an empty grid", std::nullopt, Keys().key(kCtrlD), ""},
        {"^X keeps the old text", "old one\nline two", Keys().text("new").key(kCtrlX),
         "old one\nline two"},
        {"^X keeps no text as none", std::nullopt, Keys().text("new").key(kCtrlX), std::nullopt},
        {"a 40-character line comes back unchanged", x40 + "\nnext", Keys().key(kCtrlD),
         x40 + "\nnext"},
        {"typing after a loaded text goes on from its end", "ab\n", Keys().text("cd").key(kCtrlD),
         "ab\ncd"},
        {"a row that starts empty ends the text", std::nullopt,
         Keys().key(kCtrlN).text("hello").key(kCtrlD), ""},
        {"nothing is put between rows", std::nullopt,
         Keys().text("ab").key(kCtrlN).text("x").key(kCtrlD), "ab  x"},
        {"^F turns the cells it passes into spaces", std::nullopt,
         Keys().text("ab").key(kCtrlF).text("c").key(kCtrlD), "ab c"},
        {"^F fills the cell it reaches as well", std::nullopt,
         Keys().text("ab").key(kCtrlF).key(kCtrlD), "ab  "},
        {"^F on the last cell does nothing", std::string(11, '\n') + std::string(32, 'y'),
         Keys().key(kCtrlF).key(kCtrlD), std::string(11, '\n') + std::string(32, 'y')},
        {"Right does the same", std::nullopt,
         Keys().text("ab").extended(SCAN_RIGHT).extended(SCAN_RIGHT).text("c").key(kCtrlD),
         "ab  c"},
        {"Down and ^P fill from the cursor leftwards", std::nullopt,
         Keys().text("abcd").extended(SCAN_DOWN).key(kCtrlB).text("x").key(kCtrlP).key(kCtrlP)
             .key(kCtrlD),
         "abcd    x "},
        {"^P stops at a newline on the row above", std::nullopt,
         Keys().text("ab").key(kEnter).text("cd").extended(SCAN_UP).text("X").key(kCtrlD),
         "abXcd"},
        {"^B at column 1 fills the end of the row above", std::nullopt,
         Keys().text("ab").key(kEnter).extended(SCAN_LEFT).text("z").key(kCtrlD),
         "ab\n" + std::string(29, ' ') + "z"},
        {"^B moves left without filling", std::nullopt,
         Keys().text("abc").key(kCtrlB).key(kCtrlB).text("X").key(kCtrlD), "aXc"},
        {"Backspace erases to the left", std::nullopt,
         Keys().text("abc").key(kBackspace).key(kDelete).text("z").key(kCtrlD), "az"},
        {"Backspace at column 1 takes the last cell of the row above", std::nullopt,
         Keys().text("ab").key(kEnter).key(kBackspace).text("c").key(kCtrlD), "abc"},
        {"Backspace from below an empty row goes to its first cell", std::nullopt,
         Keys().key(kCtrlN).key(kBackspace).text("a").key(kCtrlD), "a "},
        {"Backspace in the middle of a row ends that row's text", std::nullopt,
         Keys().text("abcd").key(kCtrlB).key(kCtrlB).key(kBackspace).key(kCtrlD), "a"},
        {"Backspace at the first cell does nothing", std::nullopt,
         Keys().key(kBackspace).text("a").key(kCtrlD), "a"},
        {"Enter overwrites and the rest of the row stays", std::nullopt,
         Keys().text("abcd").key(kCtrlB).key(kCtrlB).key(kEnter).text("x").key(kCtrlD),
         "ab\ndx"},
        {"other keys do nothing", std::nullopt,
         Keys().text("a").key(1).key(9).key(200).extended(SCAN_HOME).extended(SCAN_DELETE)
             .text("b").key(kCtrlD),
         "ab"},
        {"a row of 33 runs on into the next", std::nullopt,
         Keys().text(std::string(33, 'a') + "b").key(kCtrlD), std::string(33, 'a') + "b"},
    };
    for (const Case& c : cases) {
        keys.seen.clear();
        EXPECT_EQ(edit(c.text, c.keys), c.result) << c.what;
    }
}

TEST_F(EditorTest, ShowsItsKeysAndGivesTheScreenBack) {
    screen.moveCursor(2, 24);
    screen.writeText("an older message");
    screen.moveCursor(46, 3);
    screen.writeText(std::string(35, '#'));  // column 46 and 80 are not the editor's
    edit("first line\n" + std::string(40, 'x'), Keys().text("!").key(kCtrlD));
    ASSERT_FALSE(keys.seen.empty());
    EXPECT_EQ(keys.seen[0].message, "^D - Done, save   ^X - Exit, no save");
    // The window was cleared and the text loaded in it, the newline showing nothing.
    EXPECT_EQ(grid(), "first line|" + std::string(33, 'x') + "|xxxxxxx!||||||||||");
    EXPECT_EQ(screen.rowText(3, 46, 46), "#");
    EXPECT_EQ(screen.rowText(3, 80, 80), "#");
    // The cursor was left after the last character loaded.
    EXPECT_EQ(keys.seen[0].column, 47 + 7);
    EXPECT_EQ(keys.seen[0].row, 5);
    // Afterwards the whole screen is the window again and the message line is clear.
    EXPECT_EQ(screen.rowText(24, 2, 40), std::string(39, ' '));
    screen.moveCursor(1, 1);
    EXPECT_EQ(screen.screenColumn(), 1);
    EXPECT_EQ(screen.screenRow(), 1);
}

// A newline stored over a character shows nothing there, as it does when loaded:
// the character is no longer part of the text.
TEST_F(EditorTest, ANewlineTypedOverACharacterShowsBlank) {
    auto result = edit(std::nullopt, Keys().text("abcd").key(kCtrlB).key(kCtrlB).key(kEnter)
                                         .key(kCtrlD));
    EXPECT_EQ(result, "ab\nd");
    EXPECT_EQ(screen.rowText(3, 47, 50), "ab d");
}

TEST_F(EditorTest, TheLastCellCatchesTheCursor) {
    // Twelve full rows, then one more character: it overwrites the last cell.
    std::string full;
    for (int row = 0; row < 12; ++row) full += std::string(33, char('a' + row));
    auto result = edit(std::nullopt, Keys().text(full).text("Z").key(kCtrlD));
    EXPECT_EQ(result, full.substr(0, 395) + "Z");
    const auto& last = keys.seen.back();
    EXPECT_EQ(last.column, 79);
    EXPECT_EQ(last.row, 14);
    EXPECT_EQ(screen.rowText(15, 47, 79), std::string(33, ' '));  // row 15 holds no text
    // ^N goes no further than the last row; a line break there leaves the cursor on
    // the last cell, where ^F goes no further either.
    keys.seen.clear();
    result = edit(std::string(11, '\n') + "ab",
                  Keys().key(kCtrlN).text("c").key(kEnter).key(kCtrlF).text("d").key(kCtrlD));
    std::vector<std::pair<int, int>> cursor;
    for (const auto& s : keys.seen) cursor.push_back({s.column, s.row});
    EXPECT_EQ(cursor, (std::vector<std::pair<int, int>>{
                          {49, 14}, {49, 14}, {50, 14}, {79, 14}, {79, 14}, {79, 14}}));
    EXPECT_EQ(screen.rowText(14, 47, 79), "abc" + std::string(29, ' ') + "d");
    // The empty cells before the "d" end the row's text.
    EXPECT_EQ(result, std::string(11, '\n') + "abc\n");
}

TEST_F(EditorTest, ALongCommentIsLoadedAsFarAsItFits) {
    std::string comment;
    for (int i = 1; i <= 14; ++i) comment += "line " + std::to_string(i) + "\n";
    std::string twelve = comment.substr(0, comment.find("line 13"));
    EXPECT_EQ(edit(comment, Keys().key(kCtrlD)), twelve);
    EXPECT_EQ(edit(comment, Keys().key(kCtrlX)), comment);
    // The cursor that the load left below the last row waits on the last cell.
    EXPECT_EQ(keys.seen.back().column, 79);
    EXPECT_EQ(keys.seen.back().row, 14);
}

}  // namespace
}  // namespace quib::console
