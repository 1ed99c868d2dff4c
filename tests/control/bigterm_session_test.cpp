// The whole terminal as a player meets it: the comment window, the tree view and the
// game list of a larger screen where the README puts them, the comment window's pages
// and the editor at its size, the capture and the help pages, and resizes that give
// each size its own screen.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/session_fixture.h"
#include "console/keycodes.h"
#include "console/layout.h"
#include "tree/traverse.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;
using console::layout::Area;

class BigTermTest : public quib::testing::SessionTest {
protected:
    void SetUp() override {
        char name[] = "/tmp/qbXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // Starts quib on a screen of the size.
    void startAt(int width, int height, const std::string& path) {
        screen.resize(width, height);
        startWith({path});
    }
    // Screen row n from column from to column to, right-trimmed.
    std::string text(int n, int from, int to = 0) const {
        std::string s = screen.rowText(n, from, to);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // The cell of the tree view's node shown, in screen cells; (0, 0) when none.
    std::pair<int, int> markedCell() const {
        const console::TreeView& view = session.display.treeView();
        if (view.currentX() < 0) return {0, 0};
        const Area area = console::layout::layoutOf(screen).treeView;
        return {area.left + view.currentX(), area.top + view.currentY()};
    }
    std::string dir_;
};

// A record with variations: 1 B[aa] has three children, 2 W[bb] (and its 3 B[cc]),
// 4 W[cc] (with the two children 5 B[dd] and 6 B[ee]) and 7 W[dd].
constexpr char kVariations[] =
    "(;SZ[9]C[root];B[aa](;W[bb];B[cc])(;W[cc](;B[dd])(;B[ee]))(;W[dd]))";

std::string lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n\n";
    return s;
}

// At each size the parts stand where the README says: the comment window from column
// 47 of row 3, the node line, the command keys and the move line counted from the
// bottom, the tree view under the board from 29 rows on, the game list from 145
// columns on.
TEST_F(BigTermTest, ThePartsStandWhereTheReadmeSaysAtEachSize) {
    struct Case {
        int width, height;
        Area comment, tree, list;
    };
    const Case cases[] = {
        {80, 25, {47, 3, 33, 12}, {}, {}},
        {100, 30, {47, 3, 53, 17}, {2, 25, 44, 4}, {}},
        {160, 50, {47, 3, 72, 37}, {2, 25, 44, 24}, {120, 3, 40, 37}},
        {220, 60, {47, 3, 72, 47}, {2, 25, 44, 34}, {120, 3, 100, 47}},
    };
    const std::string record = file("v.sgf", kVariations);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const console::layout::Layout l = console::layout::layoutFor(c.width, c.height);
        EXPECT_EQ(l.comment, c.comment);
        EXPECT_EQ(l.treeView, c.tree);
        EXPECT_EQ(l.gameList, c.list);

        ProgramRun run;
        run.screen.resize(c.width, c.height);
        run.start({record});
        run.type(">");
        const console::Screen& s = run.screen;
        EXPECT_EQ(s.rowText(1, 5, 7), "A B");  // the board where it is
        EXPECT_EQ(s.rowText(c.height - 9, 48, 56), " Node #1:");
        EXPECT_EQ(s.rowText(c.height - 8, 47, 48), "A:");
        EXPECT_EQ(s.rowText(c.height - 6, 47, 48), "C:");
        EXPECT_EQ(s.rowText(c.height - 3, 47, 55), "Commands:");
        EXPECT_EQ(s.rowText(c.height - 1, 2, 16), "Black #1 at 'A9");
        // The tree view's first row: the root, then the move shown, which it marks.
        if (c.tree.none()) continue;
        EXPECT_EQ(s.rowText(25, 2, 5), "\xFA\xC4\xFE\xC2");
        EXPECT_EQ(s.cell(4, 25).attribute, 0x70);
        EXPECT_EQ(s.cell(2, 25).attribute, 0x07);
    }
}

// A long comment shows as many lines as the window has rows, and pages by one less.
TEST_F(BigTermTest, ALongCommentShowsMoreLinesAndPagesByTheWindowsHeight) {
    // Each line a paragraph, with an empty line after it: "line k" on row 2k + 1.
    startAt(160, 50, file("long.sgf", "(;SZ[19]C[" + lines(80) + "])"));
    EXPECT_EQ(text(3, 47, 118), "line 1");
    EXPECT_EQ(text(39, 47, 118), "line 19");
    EXPECT_EQ(screen.rowText(39, 46, 46), "+");
    type("k");  // a page down: 36 lines
    EXPECT_EQ(text(3, 47, 118), "line 19");
    EXPECT_EQ(screen.rowText(3, 46, 46), "-");
    type("kkk");
    EXPECT_EQ(text(3, 47, 118), "line 73");
    EXPECT_EQ(text(17, 47, 118), "line 80");
    EXPECT_EQ(text(18, 47, 118), "");
    EXPECT_EQ(screen.rowText(39, 46, 46), " ");
    type("i");  // a page up
    EXPECT_EQ(text(3, 47, 118), "line 55");
}

// A long line wraps at the window's width of 72.
TEST_F(BigTermTest, ALongLineWrapsAtTheWindowsWidth) {
    startAt(160, 50, file("wide.sgf", "(;SZ[19]C[" + std::string(70, 'a') + " bbbbb])"));
    EXPECT_EQ(text(3, 47), std::string(70, 'a'));
    EXPECT_EQ(text(4, 47), "bbbbb");
}

// The tree view draws the line shown and its branches, lettered as the variation
// list letters them, and its mark follows the node shown; a cell of it names its node.
TEST_F(BigTermTest, TheTreeViewMarksTheNodeShownAndFollowsTheKeys) {
    startAt(160, 50, file("v.sgf", kVariations));
    auto rows = [this] {
        std::vector<std::string> r;
        for (int n = 25; n <= 29; ++n) r.push_back(screen.rowText(n, 2, 8));
        return r;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"\xFA\xC4\xFE\xC2"
                                                "A\xC4\xFE",
                                                "   \xC3"
                                                "B\xC2"
                                                "A",
                                                "   \xB3 \xC0"
                                                "B",
                                                "   \xC0"
                                                "C  ",
                                                "       "}));
    EXPECT_EQ(markedCell(), std::make_pair(2, 25));
    EXPECT_EQ(screen.cell(2, 25).attribute, 0x70);

    // The first row is the line shown: a variation picked takes it there.
    struct Step {
        std::string keys;
        int node;
        int column;
    };
    const Step steps[] = {
        {".", 1, 4},  // the next node
        {"B", 4, 6},  // variation B of node 1
        {"B", 6, 8},  // and its variation B
        {",", 5, 8},  // the node before in the tree's order
        {"<<C", 7, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        type(step.keys);
        EXPECT_EQ(shown(), step.node);
        EXPECT_EQ(markedCell(), std::make_pair(step.column, 25));
        EXPECT_EQ(screen.cell(step.column, 25).attribute, 0x70);
        EXPECT_EQ(session.display.nodeAtCell(step.column, 25), loop.currentNode);
        if (step.node == 4) {
            // W[cc] and its first child on the first row; W[bb] and W[dd] below.
            EXPECT_EQ(rows(), (std::vector<std::string>{"\xFA\xC4\xFE\xC2"
                                                        "B\xC2"
                                                        "A",
                                                        "   \xB3 \xC0"
                                                        "B",
                                                        "   \xC3"
                                                        "A\xC4\xFE",
                                                        "   \xC0"
                                                        "C  ",
                                                        "       "}));
        }
    }
    // Only the node shown is marked, and the lines name no node.
    int marked = 0;
    for (int r = 25; r <= 48; ++r)
        for (int c = 2; c <= 45; ++c) marked += screen.cell(c, r).attribute == 0x70;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(session.display.nodeAtCell(5, 25), nullptr);
    EXPECT_EQ(session.display.nodeAtCell(6, 26)->number, 2);
    EXPECT_EQ(session.display.nodeAtCell(1, 25), nullptr);
}

// Along a line longer than the view, the view stays put while the node shown moves in
// it, and starts again a third of the way back when it reaches the edge.
TEST_F(BigTermTest, TheTreeViewScrollsOnlyAtItsEdge) {
    std::string record = "(;SZ[19]";
    for (int i = 0; i < 60; ++i)
        record += (i % 2 == 0 ? ";B[" : ";W[") +
                  std::string{char('a' + i % 19), char('a' + i / 19)} + "]";
    startAt(100, 30, file("line.sgf", record + ")"));
    EXPECT_EQ(markedCell(), std::make_pair(2, 25));
    // The view holds 22 nodes; it keeps its start while three of them are to spare.
    type(std::string(18, '>'));
    EXPECT_EQ(markedCell(), std::make_pair(2 + 36, 25));
    EXPECT_EQ(session.display.nodeAtCell(2, 25), loop.rootNode);
    type(">");
    EXPECT_EQ(markedCell(), std::make_pair(2 + 2 * 7, 25));
    EXPECT_EQ(session.display.nodeAtCell(2, 25)->number, 12);
    type(">");
    EXPECT_EQ(markedCell(), std::make_pair(2 + 2 * 8, 25));
    type(std::string(20, '<'));
    EXPECT_EQ(markedCell(), std::make_pair(2, 25));
}

// A file of several games lists them beside the comment window, the game shown
// marked; moving to another game moves the mark, and a row names its game.
TEST_F(BigTermTest, ACollectionListsItsGamesWithTheOneShownMarked) {
    const std::string path = file("games.sgf",
                                  "(;GM[1]PB[Ann]PW[Bob]RE[B+R]DT[2020-01-01])\n"
                                  "(;GM[1]PlayerBlack[Cy]PW[Di \\] x]GN[Final])\n"
                                  "(;GM[1]PW[Ed])\n");
    startAt(160, 50, path);
    EXPECT_EQ(text(3, 120), "Game 1 of 3");
    EXPECT_EQ(text(4, 120), ">1 Ann - Bob, B+R, 2020-01-01");
    EXPECT_EQ(text(5, 120), " 2 Cy - Di ] x, Final");
    EXPECT_EQ(text(6, 120), " 3 ? - Ed");
    EXPECT_EQ(text(7, 120), "");
    EXPECT_EQ(session.display.gameAtCell(130, 5), 1);
    EXPECT_EQ(session.display.gameAtCell(130, 3), -1);
    EXPECT_EQ(session.display.gameAtCell(130, 7), -1);
    type("f");  // the next game
    EXPECT_EQ(text(3, 120), "Game 2 of 3");
    EXPECT_EQ(text(4, 120), " 1 Ann - Bob, B+R, 2020-01-01");
    EXPECT_EQ(text(5, 120), ">2 Cy - Di ] x, Final");
}

TEST_F(BigTermTest, AFileOfOneGameHasNoList) {
    startAt(160, 50, file("one.sgf", "(;GM[1]PB[Ann]PW[Bob])"));
    EXPECT_EQ(text(3, 120), "");
}

// The screens of a session at 160 x 50 that shrinks to 80 x 25 and grows again are
// those of the same session started at each size.
TEST_F(BigTermTest, AResizeGivesTheScreenOfEachSize) {
    // The node shown has a comment that each width wraps its own way.
    std::string text = kVariations;
    text.replace(text.find(";W[cc]"), 6, ";W[cc]C[" + lines(30) + std::string(50, 'z') + " zz]");
    const std::string record = file("v.sgf", text);
    auto startedAt = [&](int width, int height) {
        ProgramRun run;
        run.screen.resize(width, height);
        run.start({record});
        run.type(">B");
        return run.screen.dump();
    };
    const std::string big = startedAt(160, 50), small = startedAt(80, 25);
    startAt(160, 50, record);
    type(">B");
    EXPECT_EQ(screen.dump(), big);
    resize(80, 25);
    EXPECT_EQ(screen.height(), 25);
    EXPECT_EQ(screen.dump(), small);
    resize(160, 50);
    EXPECT_EQ(screen.dump(), big);
    // A resize while a question waits lays the screen out once the question is done.
    std::string after;
    keys.type("g");
    keys.then([this] { screen.resize(80, 25); });
    keys.type("\r");
    keys.then([&] { after = screen.dump(); });
    type("%");
    EXPECT_EQ(after, small);
}

// The comment editor's window is the comment window: its width and its rows.
TEST_F(BigTermTest, TheEditorTakesTheCommentWindowsSize) {
    // 62 rows of text: "line k" on row 2k - 1 and an empty row after each, then a
    // row of 72 cells, as far as the editor's wrapping fills it, and the rest.
    const std::string words = std::string(60, 'w') + " " + std::string(20, 'x');
    startAt(160, 50, file("e.sgf", "(;SZ[19]C[" + lines(30) + words + "])"));
    std::vector<std::string> seen;
    keys.type("cy\r");  // the edit, which asks first on a record read
    keys.then([&] {
        for (int r : {3, 27, 28, 29}) seen.push_back(text(r, 47));
        seen.push_back(screen.rowText(3, 46, 46));
    });
    keys.key(console::keycode::kCtrlD);
    run();
    // The cursor at the end: the window of 37 rows moved down by 36.
    EXPECT_EQ(seen, (std::vector<std::string>{"line 19",
                                              std::string(60, 'w') + " " + std::string(11, 'x'),
                                              std::string(9, 'x'), "", "-"}));
}

// The capture writes every row of the screen; the help pages stay in the 80 x 25
// corner and give the screen back as it was.
TEST_F(BigTermTest, TheCaptureTakesEveryRowAndTheHelpStaysInTheCorner) {
    startAt(160, 50, file("v.sgf", kVariations));
    const std::string before = screen.dump();
    bool outside = false;
    std::string hint;
    keys.type("?");
    keys.then([&] {
        for (int r = 1; r <= 50; ++r)
            for (int c = 1; c <= 160; ++c)
                if ((r > 25 || c > 80) && !screen.cell(c, r).blank()) outside = true;
        hint = text(24, 1);
    });
    type("\r");
    EXPECT_FALSE(outside);
    EXPECT_EQ(hint, "                     Hit return to return, any key to continue");
    EXPECT_EQ(screen.dump(), before);

    const std::string image = dir_ + "/image.txt";
    keys.key(console::keycode::kCtrlF);
    type(image + "\r");
    std::ifstream in(image);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[24].substr(0, 4), " \xC2\xB7\xE2");  // the tree view, in UTF-8
    EXPECT_EQ(rows[46].substr(46, 9), "Commands:");
}

}  // namespace
}  // namespace quib::control
