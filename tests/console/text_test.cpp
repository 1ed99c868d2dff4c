// Texts as characters: decoding a text in its charset, the widths of characters,
// wrapping wide characters into the comment window, and the cells that hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/console_fixture.h"
#include "console/comment.h"
#include "console/text.h"
#include "tree/node.h"

namespace quib::console {
namespace {

const record::Charset kUtf8 = record::utf8Charset();
const record::Charset kGbk{record::Charset::Kind::Legacy, "GBK"};
const record::Charset kCp437 = record::cp437Charset();

// "围" and "棋" in UTF-8: two wide characters.
const std::string kWei = "\xE5\x9B\xB4", kQi = "\xE6\xA3\x8B";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A decoded text as "offset+size:character-or-byte/width" entries.
std::string decoded(const std::string& text, const record::Charset& charset) {
    std::string s;
    for (const TextChar& c : decodeText(text, charset).chars) {
        if (!s.empty()) s += ' ';
        s += std::to_string(c.offset) + "+" + std::to_string(c.size) + ":";
        s += c.shown.character != 0 ? "U" + std::to_string(unsigned(c.shown.character))
                                    : "b" + std::to_string(unsigned(c.shown.byte));
        s += "/" + std::to_string(c.shown.width);
    }
    return s;
}

TEST(TextTest, DecodesTextsInTheirCharset) {
    struct Case {
        const char* what;
        std::string text;
        record::Charset charset;
        std::string chars;
        record::Charset shownAs;
    };
    const std::vector<Case> cases = {
        {"ASCII stays bytes", "ab", kUtf8, "0+1:b97/1 1+1:b98/1", kUtf8},
        {"UTF-8", "sp\xC3\xA4t", kUtf8, "0+1:b115/1 1+1:b112/1 2+2:U228/1 4+1:b116/1", kUtf8},
        {"a wide character", kWei + "x", kUtf8, "0+3:U22260/2 3+1:b120/1", kUtf8},
        {"a mark goes with its character", "e\xCC\x81!", kUtf8, "0+3:b101/1 3+1:b33/1", kUtf8},
        {"control characters show as their bytes", "\x01\n\x7F", kUtf8,
         "0+1:b1/1 1+1:b10/1 2+1:b127/1", kUtf8},
        {"a C1 control cannot be shown", "\xC2\x85", kUtf8, "0+2:b63/1", kUtf8},
        {"invalid UTF-8 shows byte by byte", "sp\xE4t", kUtf8,
         "0+1:b115/1 1+1:b112/1 2+1:b228/1 3+1:b116/1", kCp437},
        {"GBK", "\xCE\xA7\xC6\xE5", kGbk, "0+2:U22260/2 2+2:U26827/2", kGbk},
        {"GBK cut short", "\xCE\xA7\xC6", kGbk, "0+1:b206/1 1+1:b167/1 2+1:b198/1", kCp437},
        {"code page 437", kWei, kCp437, "0+1:b229/1 1+1:b155/1 2+1:b180/1", kCp437},
        {"a charset iconv does not have",
         "\xE4",
         {record::Charset::Kind::Legacy, "NO-SUCH"},
         "0+1:b228/1",
         kCp437},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoded(c.text, c.charset), c.chars) << c.what;
        EXPECT_EQ(decodeText(c.text, c.charset).shownAs, c.shownAs) << c.what;
    }
}

// Long texts in a legacy charset, where iconv reads the text in pieces: a character
// cut off at the end or a bad byte far from the start is still found, and in a
// charset with shift sequences every character keeps its bytes wherever the pieces
// end.
TEST(TextTest, DecodesLongTextsInALegacyCharset) {
    const std::string wei = "\xCE\xA7";  // 围 in GBK
    EXPECT_EQ(shownCharset(repeat(wei, 40000), kGbk), kGbk);
    EXPECT_EQ(shownCharset(repeat(wei, 40000) + "\xC6", kGbk), kCp437);
    EXPECT_EQ(shownCharset(repeat(wei, 40000) + "\xFF" + repeat(wei, 10), kGbk), kCp437);

    // 亜 and "a" in turn, each after its shift sequences (those of 亜 longer than a
    // piece): the sequences go with the character after them.
    const record::Charset jis{record::Charset::Kind::Legacy, "ISO-2022-JP"};
    const int n = 200;
    const std::string text = repeat(repeat("\x1B(B\x1B$B", 3) + "\x30\x21\x1B(Ba", n);
    std::string expected;
    for (int k = 0; k < n; ++k) {
        if (k > 0) expected += ' ';
        expected +=
            std::to_string(24 * k) + "+20:U20124/2 " + std::to_string(24 * k + 20) + "+4:b97/1";
    }
    EXPECT_EQ(decoded(text, jis), expected);
    EXPECT_EQ(decodeText(text, jis).shownAs, jis);
}

TEST(TextTest, WidthsOfCharacters) {
    EXPECT_EQ(characterWidth(U'a'), 1);
    EXPECT_EQ(characterWidth(U'\x00E4'), 1);
    EXPECT_EQ(characterWidth(U'\x0416'), 1);   // Cyrillic
    EXPECT_EQ(characterWidth(U'\x56F4'), 2);   // CJK
    EXPECT_EQ(characterWidth(U'\xD55C'), 2);   // Hangul
    EXPECT_EQ(characterWidth(U'\x30BD'), 2);   // katakana
    EXPECT_EQ(characterWidth(U'\xFF21'), 2);   // full-width A
    EXPECT_EQ(characterWidth(U'\x20BB7'), 2);  // beyond the first plane
    EXPECT_EQ(characterWidth(U'\x0301'), 0);   // a combining mark
}

TEST(TextTest, EncodesCharactersThatTheCharsetHolds) {
    EXPECT_EQ(encodeCharacter(U'\x56F4', kUtf8), kWei);
    EXPECT_EQ(encodeCharacter(U'\x1F600', kUtf8), "\xF0\x9F\x98\x80");
    EXPECT_EQ(encodeCharacter(U'\x56F4', kGbk), "\xCE\xA7");
    EXPECT_EQ(encodeCharacter(U'\x0416', kGbk), "\xA7\xA8");
    EXPECT_EQ(encodeCharacter(U'\xD55C', kGbk), std::nullopt);  // GBK has no Hangul
    EXPECT_EQ(encodeCharacter(U'\x0416', {record::Charset::Kind::Legacy, "WINDOWS-1251"}), "\xC6");
    EXPECT_EQ(encodeCharacter(U'\xD55C', {record::Charset::Kind::Legacy, "CP949"}), "\xC7\xD1");
    EXPECT_EQ(encodeCharacter(U'a', kCp437), "a");
    EXPECT_EQ(encodeCharacter(U'\x00E4', kCp437), std::nullopt);
}

// Widths count cells: a wide character takes two of the 33, and one that would cross
// the edge goes on to the next line.
TEST(TextTest, WrapsWideCharactersByCells) {
    const std::string w16 = repeat(kWei, 16), w15 = repeat(kWei, 15);
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"16 wide and a letter fill the 33 cells", w16 + "a", {w16 + "a", ""}},
        {"a letter and 16 wide fill them too", "a" + w16, {"a" + w16, ""}},
        {"the 17th wide character moves on", w16 + kQi, {w16, kQi}},
        {"two letters and 16 wide: the last one moves on", "ab" + w16, {"ab" + w15, kWei}},
        {"a word of wide characters moves on whole", "ab " + w16, {"ab ", w16}},
        {"a soft break between wide characters", kWei + "\n" + kQi, {kWei + " " + kQi}},
        {"a hard break", kWei + "\n\n" + kQi, {kWei, "", kQi}},
        {"spaces before a soft break go", kWei + "   \n" + kQi + " x", {kWei + " " + kQi + " x"}},
        {"a soft break that fills the line", repeat(kWei, 16) + "\n" + kQi, {w16 + " ", kQi}},
    };
    for (const Case& c : cases) {
        WrappedText w = wrapText(c.text, 33, kUtf8);
        EXPECT_EQ(w.lines, c.lines) << c.what;
        EXPECT_EQ(w.shownAs, kUtf8) << c.what;
    }
    // The soft break is a space in the text given back; the text keeps every byte.
    EXPECT_EQ(wrapText(kWei + "\n" + kQi, 33, kUtf8).text, kWei + " " + kQi);
    // The same in GBK: the lines hold the text's own bytes.
    const std::string gbk16 = repeat("\xCE\xA7", 16);
    EXPECT_EQ(wrapText(gbk16 + "\xC6\xE5", 33, kGbk).lines,
              (std::vector<std::string>{gbk16, "\xC6\xE5"}));
    // Bytes of code page 437 are one cell each, as ever.
    EXPECT_EQ(wrapText(w16, 33, kCp437).lines,
              (std::vector<std::string>{w16.substr(0, 33), w16.substr(33)}));
}

TEST(TextTest, AWideCharacterTakesTwoCells) {
    Screen screen;
    screen.moveCursor(1, 1);
    screen.writeShownChar(shownCharOf(U'\x56F4'));
    screen.writeChar('x');
    EXPECT_EQ(screen.shownText(1, 1, 4), "\xE5\x9B\xB4x ");
    EXPECT_TRUE(screen.cell(1, 1).wide);
    EXPECT_TRUE(screen.cell(2, 1).continuation);
    EXPECT_EQ(screen.cell(1, 1).character, U'\x56F4');
    EXPECT_EQ(screen.cursorColumn(), 4);
    // Writing over either half leaves the other one blank.
    screen.moveCursor(2, 1);
    screen.writeChar('b');
    EXPECT_EQ(screen.shownText(1, 1, 3), " bx");
    EXPECT_FALSE(screen.cell(1, 1).wide);
    screen.moveCursor(1, 1);
    screen.writeShownChar(shownCharOf(U'\x56F4'));
    screen.moveCursor(1, 1);
    screen.writeChar('a');
    EXPECT_EQ(screen.shownText(1, 1, 3), "a x");
    EXPECT_FALSE(screen.cell(2, 1).continuation);
    // In a window's last column a wide character goes on to the next row.
    screen.setWindow(47, 3, 79, 4);
    screen.moveCursor(33, 1);
    screen.writeShownChar(shownCharOf(U'\x68CB'));
    EXPECT_EQ(screen.shownText(3, 79, 79), " ");
    EXPECT_EQ(screen.shownText(4, 47, 48), kQi);
    EXPECT_EQ(screen.cursorColumn(), 3);
}

class TextDisplayTest : public quib::testing::ConsoleFixture {
protected:
    TextDisplayTest() { charset = kUtf8; }
    void setName(tree::Node* node, const std::string& name) {
        tree::Property* p = tree::newProperty(tree::T_NAME);
        p->text() = name;
        tree::pushProp(node, p);
    }
    record::Charset charset;
    console::ConsoleDisplay display{screen, keys, {game, play, fileName, &charset}};
};

// Names take their widths in cells: a wide character that does not fit whole is cut.
TEST_F(TextDisplayTest, NamesAreCutInsideAWideCharacter) {
    tree::NodeCounter counter;
    counter.nextNodeNumber = 7;
    tree::Node* node = tree::newnode(counter);
    setName(node, repeat(kWei, 12));
    tree::Node* child = tree::newnode(counter);
    setName(child, repeat(kQi, 16));
    tree::attachChild(node, child);
    display.showNodeInfo(node);
    // 23 cells less one digit: 11 wide characters, to column 79.
    EXPECT_EQ(screen.shownText(16, 48), " Node #7: " + repeat(kWei, 11) + " ");
    EXPECT_TRUE(screen.cell(78, 16).wide);
    // 31 cells from column 49: 15 wide characters, the 16th cut; column 79 is blank.
    EXPECT_EQ(screen.shownText(17, 47), "A:" + repeat(kQi, 15) + "  ");
    EXPECT_TRUE(screen.cell(79, 17).blank());
    node->number = 10;  // two digits: 21 cells, 10 wide characters
    display.showNodeInfo(node);
    EXPECT_EQ(screen.shownText(16, 48), " Node #10: " + repeat(kWei, 10) + "  ");
    tree::freeTree(node);
    // The same names in code page 437 are bytes, cut as ever.
    charset = kCp437;
    node = tree::newnode(counter);
    node->number = 7;
    setName(node, repeat(kWei, 12));
    display.showNodeInfo(node);
    EXPECT_EQ(screen.rowText(16, 58), repeat(kWei, 12).substr(0, 22) + " ");
    tree::freeTree(node);
}

TEST_F(TextDisplayTest, TheFileNameTakes34Cells) {
    board::Board board;
    board::boardClear(board, 19);
    fileName = repeat(kWei, 18) + ".sgf";
    display.drawBoard(board);
    EXPECT_EQ(screen.shownText(1, 46), repeat(kWei, 17) + " ");
    fileName = "sp\xC3\xA4t.sgf";
    display.drawBoard(board);
    EXPECT_EQ(screen.shownText(1, 46, 54), "sp\xC3\xA4t.sgf ");
}

TEST_F(TextDisplayTest, TheCommentWindowShowsCharacters) {
    std::string text = repeat(kWei, 16) + kQi + "\n\nZ\xC3\xBCrich";
    display.showText(text);
    EXPECT_EQ(screen.shownText(3, 47), repeat(kWei, 16) + "  ");  // columns 79 and 80 blank
    EXPECT_EQ(screen.shownText(4, 47, 49), kQi + " ");
    EXPECT_EQ(screen.shownText(5, 47, 48), "  ");
    EXPECT_EQ(screen.shownText(6, 47, 53), "Z\xC3\xBCrich ");
    // Drawn again over longer lines, no half of a wide character is left.
    text = "ab";
    display.showText(text);
    EXPECT_EQ(screen.shownText(3, 47), "ab" + std::string(32, ' '));
    for (int x = 47; x <= 80; ++x) EXPECT_FALSE(screen.cell(x, 3).continuation) << x;
}

// The prompts take typed characters: a node name in the record's charset, a file name
// in the terminal's; the yes/no questions and the numbers stay ASCII.
TEST_F(TextDisplayTest, PromptsTakeTypedCharacters) {
    struct Case {
        const char* what;
        record::Charset charset;
        ui::Answer kind;
        std::string typed;
        std::string answer;
        std::string row;  // the message row as the last key is read
    };
    const record::Charset gbk{record::Charset::Kind::Legacy, "GBK"};
    const std::string han = "\xED\x95\x9C";
    const std::vector<Case> cases = {
        {"a name in UTF-8", kUtf8, ui::Answer::RecordText, "Z\xC3\xBCrich " + kWei + kQi,
         "Z\xC3\xBCrich " + kWei + kQi, " Name: Z\xC3\xBCrich " + kWei + kQi},
        {"Backspace takes a whole character", kUtf8, ui::Answer::RecordText,
         "a" + kWei + kQi + std::string{8, 127} + "b", "ab", " Name: ab"},
        {"a name in GBK", gbk, ui::Answer::RecordText, kWei + kQi, "\xCE\xA7\xC6\xE5",
         " Name: " + kWei + kQi},
        {"GBK cannot hold Hangul: said after the answer", gbk, ui::Answer::RecordText, kWei + han,
         "\xCE\xA7", " Name: " + kWei + " (not in the record's charset)"},
        {"the word goes at the next key", gbk, ui::Answer::RecordText, kWei + han + "x",
         "\xCE\xA7x", " Name: " + kWei + "x"},
        {"a name in code page 437 takes ASCII only", kCp437, ui::Answer::RecordText,
         "Z\xC3\xBCrich", "Zrich", " Name: Zrich"},
        {"a file name is UTF-8 whatever the record", gbk, ui::Answer::FileName, han + ".sgf",
         han + ".sgf", " Name: " + han + ".sgf"},
        {"a number is ASCII", kUtf8, ui::Answer::Ascii, "1" + kWei + "2", "12", " Name: 12"},
    };
    for (const Case& c : cases) {
        charset = c.charset;
        std::string seen, answer;
        keys.type(c.typed);
        keys.then([&] {
            seen = screen.shownText(24);
            seen.erase(seen.find_last_not_of(' ') + 1);
        });
        keys.key(13);
        display.prompt("Name: ", answer, 40, c.kind);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(seen, c.row) << c.what;
    }
}

// A name counts its characters, a file name its bytes; an answer longer than the row
// shows as much of its end as fits, a wide character whole or not at all.
TEST_F(TextDisplayTest, PromptsCountAndScrollCharacters) {
    std::string answer;
    keys.type(repeat(kWei, 45) + "\r");
    EXPECT_EQ(display.prompt("Name: ", answer, 40, ui::Answer::RecordText), 40);
    EXPECT_EQ(answer, repeat(kWei, 40));
    keys.type(repeat(kWei, 45) + "\r");
    EXPECT_EQ(display.prompt("Save name? ", answer, 20, ui::Answer::FileName), 6);
    EXPECT_EQ(answer, repeat(kWei, 6));
    // From column 13 up to column 79: 67 cells, 33 wide characters and the cursor in
    // column 79.
    std::string seen;
    int cursor = 0;
    keys.type("a" + repeat(kQi, 39));
    keys.then([&] {
        seen = screen.shownText(24);
        cursor = screen.screenColumn();
    });
    keys.key(13);
    display.prompt("Save name? ", answer, 4095, ui::Answer::FileName);
    EXPECT_EQ(seen, " Save name? " + repeat(kQi, 33) + "  ");
    EXPECT_EQ(cursor, 79);
}

TEST_F(TextDisplayTest, MessagesShowFileNamesAsCharacters) {
    display.showMessage("File not found: " + kWei + "\xC3\xA4.sgf");
    EXPECT_EQ(screen.shownText(24, 1, 25), " File not found: " + kWei + "\xC3\xA4.sgf ");
    display.clearMessage();
    display.showMessage("File not found: sp\xE4t.sgf");  // not UTF-8: byte by byte
    EXPECT_EQ(screen.rowText(24, 2, 25), "File not found: sp\xE4t.sgf");
}

}  // namespace
}  // namespace quib::console
