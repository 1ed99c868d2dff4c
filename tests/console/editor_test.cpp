// The comment editor driven by scripted keys on the in-memory console.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../support/scripted_keys.h"
#include "console/console_display.h"
#include "record/charset.h"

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
    // The record's charset: code page 437 unless a test says otherwise.
    record::Charset charset;
    Screen screen;
    WatchedKeys keys{screen};
    ConsoleDisplay display{screen, keys, {game, play, fileName, &charset}};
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
         Keys().text("abcd").extended(SCAN_DOWN).key(kCtrlB).text("x").key(kCtrlP).key(kCtrlP).key(
             kCtrlD),
         "abcd    x "},
        {"^P stops at a newline on the row above", std::nullopt,
         Keys().text("ab").key(kEnter).text("cd").extended(SCAN_UP).text("X").key(kCtrlD), "abXcd"},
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
         Keys().text("abcd").key(kCtrlB).key(kCtrlB).key(kEnter).text("x").key(kCtrlD), "ab\ndx"},
        {"other keys do nothing", std::nullopt,
         Keys()
             .text("a")
             .key(1)
             .key(9)
             .key(200)
             .extended(SCAN_HOME)
             .extended(SCAN_DELETE)
             .text("b")
             .key(kCtrlD),
         "ab"},
        {"a row of 33 runs on into the next", std::nullopt,
         Keys().text(std::string(33, 'a') + "b").key(kCtrlD), std::string(33, 'a') + "b"},
        {"Enter in the last cell goes on to the next row, not the one after", std::nullopt,
         Keys().text(std::string(32, 'a')).key(kEnter).text("x").key(kCtrlD),
         std::string(32, 'a') + "\nx"},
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
    auto result =
        edit(std::nullopt, Keys().text("abcd").key(kCtrlB).key(kCtrlB).key(kEnter).key(kCtrlD));
    EXPECT_EQ(result, "ab\nd");
    EXPECT_EQ(screen.rowText(3, 47, 50), "ab d");
}

// Rows past the window's twelve are the grid's too: typing on goes on below, and the
// window moves down by eleven rows to show the cursor.
TEST_F(EditorTest, TheGridGrowsBelowTheWindow) {
    // Twelve full rows, then one more character: it begins row 13.
    std::string full;
    for (int row = 0; row < 12; ++row) full += std::string(33, char('a' + row));
    auto result = edit(std::nullopt, Keys().text(full).text("Z").key(kCtrlD));
    EXPECT_EQ(result, full + "Z");
    const auto& last = keys.seen.back();
    EXPECT_EQ(last.column, 48);
    EXPECT_EQ(last.row, 4);  // row 13 of the grid, the window's second row
    EXPECT_EQ(grid(), std::string(33, 'l') + "|Z|||||||||||");
    EXPECT_EQ(screen.rowText(3, 46, 46), "-");
    // ^N goes no further than the last row; a line break there makes a new row, and
    // ^F on the last cell of the last row goes no further either.
    keys.seen.clear();
    result = edit(std::string(11, '\n') + "ab",
                  Keys().key(kCtrlN).text("c").key(kEnter).key(kCtrlF).text("d").key(kCtrlD));
    std::vector<std::pair<int, int>> cursor;
    for (const auto& s : keys.seen) cursor.push_back({s.column, s.row});
    EXPECT_EQ(cursor, (std::vector<std::pair<int, int>>{
                          {49, 14}, {49, 14}, {50, 14}, {47, 4}, {48, 4}, {49, 4}}));
    EXPECT_EQ(result, std::string(11, '\n') + "abc\n d");
    // A text that fills its last row leaves the cursor on a new row below it.
    keys.seen.clear();
    result = edit(std::string(11, '\n') + std::string(33, 'y'), Keys().key(kCtrlN).key(kCtrlD));
    EXPECT_EQ(result, std::string(11, '\n') + std::string(33, 'y'));
    EXPECT_EQ(keys.seen.front().column, 47);
    EXPECT_EQ(keys.seen.front().row, 4);
    EXPECT_EQ(keys.seen.back().column, 47);
    EXPECT_EQ(keys.seen.back().row, 4);
}

// A comment of any length is loaded whole, and ^D without a change gives back every
// byte, whatever its lines are like.
TEST_F(EditorTest, ALongCommentComesBackByteForByte) {
    std::string twoThousand;
    for (int i = 0; twoThousand.size() < 2000; ++i)
        twoThousand += "word" + std::to_string(i) + (i % 7 == 6 ? "\n" : " ");
    twoThousand.resize(2000);
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes += char(b);
    const std::vector<std::string> texts = {
        twoThousand,
        std::string(2000, 'x'),                        // rows that run on into the next
        std::string(40, '\n') + "end",                 // empty lines
        std::string(33 * 20, 'q'),                     // ends on the last cell of a row
        std::string(32, 'n') + "\nnext",               // a newline in a row's last cell
        "a\n" + std::string(33 * 14, 'r') + "\n\n\n",  // ends in newlines
        bytes + bytes + bytes,                         // every byte but 0
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(edit(text, Keys().key(kCtrlD)), text) << text.size() << " bytes";
        EXPECT_EQ(edit(text, Keys().key(kEsc)), text) << text.size() << " bytes";
        EXPECT_EQ(edit(text, Keys().key(kCtrlX)), text) << text.size() << " bytes";
    }
    // Typing at the end of a long comment adds to it.
    EXPECT_EQ(edit(twoThousand, Keys().text("!").key(kCtrlD)), twoThousand + "!");
}

// Rows changed far up in a long comment, in rows of different blocks of it, change
// their bytes and no others. The text is 2,000 digits, 33 a row: the cursor starts
// on row 61, column 21.
TEST_F(EditorTest, RowsChangedInsideALongCommentKeepTheRest) {
    std::string digits;
    for (int i = 0; i < 2000; ++i) digits += char('0' + i % 10);
    Keys keys;
    for (int i = 0; i < 20; ++i) keys.key(kCtrlP);  // row 41, column 21
    keys.text("X");
    for (int i = 0; i < 10; ++i) keys.key(kCtrlP);  // row 31, column 22
    keys.text("Y");
    std::string expected = digits;
    expected[40 * 33 + 20] = 'X';
    expected[30 * 33 + 21] = 'Y';
    EXPECT_EQ(edit(digits, keys.key(kCtrlD)), expected);
    // A row emptied at its start ends the text there.
    Keys erase;
    for (int i = 0; i < 30; ++i) erase.key(kCtrlP);  // row 31, column 21
    for (int i = 0; i < 20; ++i) erase.key(kCtrlB);  // row 31, column 1
    erase.key(kCtrlF).key(kBackspace).key(kCtrlD);
    EXPECT_EQ(edit(digits, erase), digits.substr(0, 30 * 33));
}

// The window moves by eleven rows, as the comment window's pages do, when the cursor
// leaves it up or down, and the markers say what lies beyond it.
TEST_F(EditorTest, TheWindowScrollsWithTheCursor) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
    // Loaded, the cursor stands after the text, on row 31: the window shows rows 23
    // to 34.
    std::vector<std::string> windows;
    std::vector<std::string> markers;
    auto look = [&] {
        windows.push_back(grid());
        markers.push_back(screen.rowText(3, 46, 46) + screen.rowText(14, 46, 46));
    };
    keys.script.then(look);
    keys.script.key(kCtrlP);                              // row 30: still shown
    for (int i = 0; i < 8; ++i) keys.script.key(kCtrlP);  // to row 22: up a page
    keys.script.then(look);
    for (int i = 0; i < 11; ++i) keys.script.key(kCtrlP);  // to row 11: the first page
    keys.script.then(look);
    keys.script.key(kCtrlN);  // row 12: the first page's last row
    keys.script.then(look);
    keys.script.key(kCtrlN);  // row 13: down a page
    keys.script.then(look);
    keys.script.key(kCtrlX);
    std::optional<std::string> result = text;
    display.editComment(result);
    EXPECT_EQ(result, text);
    auto lines = [](int first, int last) {
        std::string s;
        for (int i = first; i < first + 13; ++i)
            s += (i > first ? "|" : "") +
                 (i <= last && i < first + 12 ? "line " + std::to_string(i) : "");
        return s;
    };
    ASSERT_EQ(windows.size(), 5u);
    EXPECT_EQ(windows[0], lines(23, 30));
    EXPECT_EQ(markers[0], "- ");
    EXPECT_EQ(windows[1], lines(12, 30));
    EXPECT_EQ(markers[1], "-+");
    EXPECT_EQ(windows[2], lines(1, 30));
    EXPECT_EQ(markers[2], " +");
    EXPECT_EQ(windows[3], lines(1, 30));
    EXPECT_EQ(windows[4], lines(12, 30));
    // The cursor stood on the rows of the grid it reached, in the window.
    std::vector<int> rows;
    for (const auto& s : keys.seen) rows.push_back(s.row);
    EXPECT_EQ(rows.front(), 3 + 30 - 22);         // row 31 of the grid
    EXPECT_EQ(rows[size_t(1 + 8)], 3 + 21 - 11);  // row 22, on the second page
    EXPECT_EQ(rows[size_t(1 + 8 + 11)], 3 + 10);  // row 11 on the first page
    EXPECT_EQ(rows.back(), 3 + 1);                // row 13, the second page's second row
}

// Texts in a charset beyond code page 437: a cell holds a character, a wide one two
// cells, and the characters typed beyond ASCII go in as the charset's bytes.
class CharacterEditorTest : public EditorTest {
protected:
    CharacterEditorTest() { charset = record::utf8Charset(); }
    // The editor's window as characters, rows right-trimmed and joined by "|".
    std::string shown() const {
        std::string s;
        for (int row = 3; row <= 14; ++row) {
            std::string r = screen.shownText(row, 47, 79);
            r.erase(r.find_last_not_of(' ') + 1);
            s += (row > 3 ? "|" : "") + r;
        }
        s.erase(s.find_last_not_of('|') + 1);
        return s;
    }
    static std::string repeat(const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    }
};

const std::string kWei = "\xE5\x9B\xB4", kQi = "\xE6\xA3\x8B";  // 围 and 棋, wide
const std::string kHan = "\xED\x95\x9C";                        // 한, wide

TEST_F(CharacterEditorTest, KeysBuildTheTextOfCharacters) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        Keys keys;
        std::optional<std::string> result;
        std::string window;
    };
    const std::vector<Case> cases = {
        {"typing beyond ASCII", std::nullopt,
         Keys().text("caf\xC3\xA9 " + kWei + kQi + " ok \xEB\xB0\x94\xEB\x91\x91").key(kCtrlD),
         "caf\xC3\xA9 " + kWei + kQi + " ok \xEB\xB0\x94\xEB\x91\x91",
         "caf\xC3\xA9 " + kWei + kQi + " ok \xEB\xB0\x94\xEB\x91\x91"},
        {"Backspace takes a whole wide character", std::nullopt,
         Keys().text(kWei + kQi).key(kBackspace).text("x").key(kCtrlD), kWei + "x", kWei + "x"},
        {"Backspace at column 1 takes the wide character above", std::nullopt,
         Keys().text(kWei + kQi).key(kEnter).key(kBackspace).key(kBackspace).text("y").key(kCtrlD),
         kWei + "y", kWei + "y"},
        {"^B and ^F step over a wide character", std::nullopt,
         Keys()
             .text("a" + kWei + "b")
             .key(kCtrlB)
             .key(kCtrlB)
             .text("X")
             .key(kCtrlF)
             .text("Y")
             .key(kCtrlD),
         "aX Y", "aX Y"},
        {"a letter over half a wide character leaves a space", std::nullopt,
         Keys().text(kWei + kQi).key(kCtrlB).key(kCtrlB).text("x").key(kCtrlD), "x " + kQi,
         "x " + kQi},
        {"a wide character over two narrow ones", "abc",
         Keys().key(kCtrlB).key(kCtrlB).key(kCtrlB).text(kHan).key(kCtrlD), kHan + "c", kHan + "c"},
        {"^P onto the second cell of a wide character goes to its first", kWei + "\nab",
         Keys().key(kCtrlB).key(kCtrlP).text("x").key(kCtrlD), "x \nab", "x|ab"},
        {"a wide character in the last column begins the next row", std::nullopt,
         Keys().text(std::string(32, 'a') + kWei + "b").key(kCtrlD),
         std::string(32, 'a') + kWei + "b", std::string(32, 'a') + "|" + kWei + "b"},
        {"the pad it leaves holds nothing and takes a letter", std::nullopt,
         Keys().text(std::string(32, 'a') + kWei).key(kCtrlB).key(kCtrlB).text("z").key(kCtrlD),
         std::string(32, 'a') + "z" + kWei, std::string(32, 'a') + "z|" + kWei},
        {"^F passes the pad and fills nothing", std::nullopt,
         Keys()
             .text(std::string(32, 'a') + kWei)
             .key(kCtrlB)
             .key(kCtrlB)
             .key(kCtrlF)
             .key(kCtrlF)
             .text("!")
             .key(kCtrlD),
         std::string(32, 'a') + kWei + "!", std::string(32, 'a') + "|" + kWei + "!"},
        {"a character that cannot be shown is refused", std::nullopt,
         Keys()
             .text("a\xC2\x85"
                   "b")
             .key(kCtrlD),
         "ab", "ab"},
        {"a broken sequence is dropped, the key after it read", std::nullopt,
         Keys()
             .text("a\xE5\x9B"
                   "b")
             .key(kCtrlD),
         "ab", "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit(c.text, c.keys), c.result) << c.what;
        EXPECT_EQ(shown(), c.window) << c.what;
    }
}

// A long comment of characters, wide ones across the ends of rows, comes back byte for
// byte after ^D; so does a text that is not UTF-8, shown byte by byte.
TEST_F(CharacterEditorTest, ALongTextOfCharactersComesBackByteForByte) {
    std::string mixed;
    for (int i = 0; mixed.size() < 6000; ++i)
        mixed += (i % 3 == 0 ? "Z\xC3\xBCrich " : i % 3 == 1 ? kWei + kQi + "a" : "\n" + kHan);
    const std::vector<std::string> texts = {
        repeat(kWei, 2000),                      // 2,000 wide characters
        std::string(1, 'a') + repeat(kQi, 700),  // every row ends in a pad
        mixed, "sp\xE4t " + repeat(kWei, 40),    // not UTF-8: a byte a cell
    };
    for (const std::string& text : texts) {
        EXPECT_TRUE(edit(text, Keys().key(kCtrlD)) == text) << text.size() << " bytes";
        EXPECT_TRUE(edit(text, Keys().key(kEsc)) == text) << text.size() << " bytes";
    }
    // The wide characters stand two cells each, sixteen a row: the cursor after 2,000
    // waits on row 125 of the grid in its last column, which the window shows from
    // row 122 on (eleven pages of eleven rows down).
    keys.seen.clear();
    edit(repeat(kWei, 2000), Keys().key(kCtrlX));
    EXPECT_EQ(keys.seen.back().column, 79);
    EXPECT_EQ(keys.seen.back().row, 3 + (125 - 122));
    const std::string row16 = repeat(kWei, 16);
    EXPECT_EQ(shown(), row16 + "|" + row16 + "|" + row16 + "|" + row16);
}

// The text typed is the record's charset: a character that it holds goes in as its
// bytes there, one that it does not is refused with a word on the message line, which
// gives the editor's keys back at the next key.
TEST_F(CharacterEditorTest, AGbkRecordTakesWhatGbkHolds) {
    charset = {record::Charset::Kind::Legacy, "GBK"};
    const std::string gbkWeiQi = "\xCE\xA7\xC6\xE5";
    std::vector<std::string> messages;
    auto note = [&] {
        std::string m = screen.rowText(24, 2, 45);
        m.erase(m.find_last_not_of(' ') + 1);
        messages.push_back(m);
    };
    keys.script.then(note);
    keys.script.type("\xE5\x9B\xB4");  // 围: GBK holds it
    keys.script.then(note);
    keys.script.type(kHan);  // 한: GBK has no Hangul
    keys.script.then(note);
    keys.script.type("!");
    keys.script.then(note);
    keys.script.key(kCtrlD);
    std::optional<std::string> text = gbkWeiQi;
    display.editComment(text);
    EXPECT_EQ(text, gbkWeiQi + "\xCE\xA7!");
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "^D - Done, save   ^X - Exit, no save", "^D - Done, save   ^X - Exit, no save",
                  "Not in the record's charset.", "^D - Done, save   ^X - Exit, no save"}));
    EXPECT_EQ(shown(), kWei + kQi + kWei + "!");
}

// A record in code page 437 keeps the keys it always had: bytes beyond ASCII do nothing.
TEST_F(EditorTest, ACodePage437RecordTakesOnlyAscii) {
    EXPECT_EQ(edit(std::nullopt, Keys().text("caf\xC3\xA9 ok").key(kCtrlD)), "caf ok");
}

}  // namespace
}  // namespace quib::console
