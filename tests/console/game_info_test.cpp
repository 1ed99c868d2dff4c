// The game information key: the fields of a record's root as lines with their labels,
// and the view in the comment window, read cell by cell on the in-memory console,
// which the next key takes away again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../record/record_testing.h"
#include "../support/console_fixture.h"
#include "console/game_info.h"
#include "console/keycodes.h"
#include "console/keys.h"
#include "record/charset.h"

namespace quib::console {
namespace {

const std::string kRecord = std::string(QUIB_SOURCE_DIR) + "/tests/support/game_info.sgf";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(GameInfoFields, TheRootsFieldsInTheirOrderWithTheirLabels) {
    struct Case {
        std::string record;
        std::vector<std::string> fields;
    } cases[] = {
        {fileText(kRecord),
         {"Black: 本因坊秀策 (4d)", "White: Inoue Gennan Inseki (8d)", "Result: B+2", "Komi: 0",
          "Handicap: 0", "Date: 1846-09-11,12,14", "Event: Castle game, round 1", "Place: Osaka",
          "Rules: Japanese", "Time: 3600, 3x60 byo-yomi", "Game name: The ear-reddening game",
          "Source: quib tests [fixture]", "Annotator: quib", "User: quib-tests",
          "Copyright: Written for the tests of quib, free to copy"}},
        // A rank or a round alone; the overtime without a time.
        {"(;BR[3k]WR[1d]RO[2]OT[5x30])",
         {"Black: 3k", "White: 1d", "Event: round 2", "Time: 5x30"}},
        // Empty values and values of blanks are no field.
        {"(;PB[]PW[  ]RE[W+R]EV[\n])", {"Result: W+R"}},
        // Escapes undone, line breaks and tabs made blanks, the first value taken.
        {"(;PB[Two\nlines]EV[a\\]b\\\\c]PC[\tTokyo ]RU[AGA][Japanese])",
         {"Black: Two lines", "Event: a]b\\c", "Place: Tokyo", "Rules: AGA"}},
        // An old long name reads as its capitals; an identifier that only begins with
        // one of the fields' is another property.
        {"(;PlayerBlack[Lee]PBX[no]KMX[7])", {"Black: Lee"}},
        // The node name of the root is the game name, whether GN or N gave it.
        {"(;N[Root name]TM[300])", {"Time: 300", "Game name: Root name"}},
        // Of a property written twice, the one read first.
        {"(;PB[first]PB[second])", {"Black: first"}},
        // Only the root counts.
        {"(;PB[Root];PW[Not the root])", {"Black: Root"}},
        {"(;SZ[9]C[Only a comment.];B[aa])", {}},
    };
    for (const Case& c : cases) {
        board::GameState game;
        tree::NodeCounter counter;
        tree::Node* root = record::testing::readText(c.record, game, counter);
        ASSERT_NE(root, nullptr) << c.record;
        EXPECT_EQ(gameInfoFields(root), c.fields) << c.record;
        tree::freeTree(root);
    }
}

class GameInfoTest : public quib::testing::ConsoleFixture {
protected:
    void TearDown() override { tree::freeTree(root); }
    void read(const std::string& record) {
        root = record::testing::readText(record, game, counter);
        ASSERT_NE(root, nullptr);
        charset = record::recordCharset(root);
    }
    // The node's comment in the window, as a position shows it.
    void showCommentOf(const tree::Node* node) {
        if (const tree::Property* c = tree::findProp(node, tree::T_COMMENT))
            ui::showComment(display, c->text());
    }
    // The comment window's rows 3 to 14 as they show, from the marker column on,
    // right-trimmed.
    std::vector<std::string> window() const {
        std::vector<std::string> rows;
        for (int r = 3; r <= 14; ++r) {
            std::string s = screen.shownText(r, 46, 79);
            s.erase(s.find_last_not_of(' ') + 1);
            rows.push_back(s);
        }
        return rows;
    }
    CellGrid cells() const {
        CellGrid c;
        screen.saveScreen(c);
        return c;
    }

    tree::NodeCounter counter;
    tree::Node* root = nullptr;
};

TEST_F(GameInfoTest, ShowsTheFieldsCellByCellScrollsAndGivesTheCommentBack) {
    read(fileText(kRecord));
    showCommentOf(root);
    play.cursorX = 3;
    play.cursorY = 15;
    const CellGrid before = cells();
    std::vector<std::string> first, scrolled;
    CellGrid firstCells;
    keys.key(keycode::kGameInfo);
    keys.then([&] {
        first = window();
        firstCells = cells();
    });
    keys.key('k');  // the comment window's scroll key scrolls the information
    keys.then([&] { scrolled = window(); });
    keys.key('>');  // any other key ends the view and does nothing more
    EXPECT_EQ(display.getCommand(root), CMD_NONE);
    EXPECT_TRUE(keys.empty());

    EXPECT_EQ(first, (std::vector<std::string>{
                         " Black: 本因坊秀策 (4d)",
                         " White: Inoue Gennan Inseki (8d)",
                         " Result: B+2",
                         " Komi: 0",
                         " Handicap: 0",
                         " Date: 1846-09-11,12,14",
                         " Event: Castle game, round 1",
                         " Place: Osaka",
                         " Rules: Japanese",
                         " Time: 3600, 3x60 byo-yomi",
                         " Game name: The ear-reddening",
                         "+game",
                     }));
    // Each wide character takes two cells, the second its continuation.
    const char32_t name[] = U"本因坊秀策";
    for (int i = 0; i < 5; ++i) {
        const Cell& cell = firstCells.cells[size_t((3 - 1) * kColumns + (54 + 2 * i - 1))];
        EXPECT_EQ(cell.character, name[i]) << i;
        EXPECT_TRUE(cell.wide) << i;
        EXPECT_TRUE(firstCells.cells[size_t((3 - 1) * kColumns + (55 + 2 * i - 1))].continuation)
            << i;
    }
    EXPECT_EQ(scrolled, (std::vector<std::string>{
                            "-game",
                            " Source: quib tests [fixture]",
                            " Annotator: quib",
                            " User: quib-tests",
                            " Copyright: Written for the tests",
                            " of quib, free to copy",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                        }));
    // The comment window, and every other cell, as before.
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(window()[0], " The root's own comment.");
    EXPECT_EQ(play.cursorX, 3);
    EXPECT_EQ(play.cursorY, 15);
}

// The information is the root's, from any node of the tree; the window then shows
// that node's comment again, also when it was scrolled.
TEST_F(GameInfoTest, FromANodeBelowTheRoot) {
    // Twenty lines: a line break before a blank ends a line.
    std::string comment = "1";
    for (int i = 2; i <= 20; ++i) comment += "\n " + std::to_string(i);
    read("(;PB[Black player];B[aa];W[bb]C[" + comment + "])");
    tree::Node* node = root->firstChild->firstChild;
    showCommentOf(node);
    keys.key('k');
    EXPECT_EQ(display.getCommand(node), CMD_NONE);
    ASSERT_EQ(display.comment().top(), 11);
    const CellGrid before = cells();
    std::vector<std::string> shown;
    keys.key(keycode::kGameInfo);
    keys.then([&] { shown = window(); });
    keys.key(' ');
    EXPECT_EQ(display.getCommand(node), CMD_NONE);
    EXPECT_EQ(shown[0], " Black: Black player");
    EXPECT_EQ(shown[1], "");
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(display.comment().top(), 11);
}

TEST_F(GameInfoTest, ARecordWithoutInformationSaysSo) {
    read("(;SZ[9]C[Only a comment.];B[aa])");
    showCommentOf(root);
    const CellGrid before = cells();
    std::vector<std::string> shown;
    keys.key(keycode::kGameInfo);
    keys.then([&] { shown = window(); });
    keys.key(keycode::kEsc);  // taken by the view: no Quit
    EXPECT_EQ(display.getCommand(root), CMD_NONE);
    EXPECT_EQ(shown[0], " No game information is recorded.");
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], "") << i;
    EXPECT_EQ(cells(), before);
}

// A node without a comment: the window is empty before and after.
TEST_F(GameInfoTest, AnExtendedKeyEndsTheViewWhole) {
    read("(;RE[B+R];B[aa])");
    tree::Node* node = root->firstChild;
    const CellGrid before = cells();
    keys.key(keycode::kGameInfo);
    keys.extended(SCAN_RIGHT);
    EXPECT_EQ(display.getCommand(node), CMD_NONE);
    EXPECT_TRUE(keys.empty());  // the scan code went with its 0
    EXPECT_EQ(cells(), before);
    EXPECT_FALSE(display.comment().shown());
}

// The key is free in the default table, and no variation letter: those are capitals.
TEST(GameInfoKey, IsFreeInTheDefaultKeyTable) {
    const KeyTables tables;
    EXPECT_EQ(commandForKey(tables, keycode::kGameInfo), CMD_UNBOUND);
    EXPECT_FALSE(keycode::kGameInfo >= 'A' && keycode::kGameInfo <= 'Z');
}

// A key table of the QUIB variable that binds "a" gives its command.
TEST_F(GameInfoTest, TheKeyTableWins) {
    read("(;PB[Lee];B[aa])");
    std::string value = "ASCCOM:qa<.,eb}{][gkijuwzxv!lm#^cdns&prf123467890X";
    const char* p = value.c_str();
    display.parseOption(p);
    const CellGrid before = cells();
    keys.key(keycode::kGameInfo);
    EXPECT_EQ(display.getCommand(root), CMD_FORWARD);
    EXPECT_EQ(cells(), before);
}

}  // namespace
}  // namespace quib::console
