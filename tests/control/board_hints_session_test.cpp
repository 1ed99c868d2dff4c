// Labels, territory and the board hints as the board shows them in the running
// program, cell by cell: a label of two characters takes the blank beside its point,
// territory shows as the count shows it, and the hints mark the last move, the
// points of the variations and the numbers of the last moves, beneath the record's
// own markup.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "../support/session_fixture.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

using console::Cell;

class BoardHintsTest : public quib::testing::SessionTest {
protected:
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void open(const std::string& record) {
        char name[] = "/tmp/qhXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::ofstream(dir_ + "/r.sgf", std::ios::binary) << record;
        startWith({dir_ + "/r.sgf"});
    }
    // The cell of point (x, y), and the cell at a column of its row.
    const Cell& at(int x, int y) const { return screen.cell(5 + 2 * x, 3 + y); }
    const Cell& cell(int column, int y) const { return screen.cell(column, 3 + y); }
    static constexpr Cell blank{' ', 0x07};
    static constexpr Cell empty{0xFA, 0x07};
    std::string dir_;
};

// Two characters on an empty point and on a stone, the first two of a longer label,
// the last column's label reaching left; black and white territory as the count
// draws them, on an empty point and over a stone. A step wipes them whole, Back draws
// them again.
TEST_F(BoardHintsTest, LabelsOfTwoCharactersAndTerritory) {
    open(
        "(;GM[1]FF[4]SZ[9]AB[cc]AW[hh]LB[ea:12][cc:xyz][ia:ab][ab:7]TB[gf][hh]TW[aa]"
        ";B[ff])");
    auto expectDrawn = [&] {
        EXPECT_EQ(cell(13, 0), (Cell{'1', 0x07}));  // E9 and the blank after it
        EXPECT_EQ(cell(14, 0), (Cell{'2', 0x07}));
        EXPECT_EQ(cell(9, 2), (Cell{'x', 0x70}));  // on Black's C7: reversed
        EXPECT_EQ(cell(10, 2), (Cell{'y', 0x70}));
        EXPECT_EQ(cell(20, 0), (Cell{'a', 0x07}));  // J9: the blank before it
        EXPECT_EQ(cell(21, 0), (Cell{'b', 0x07}));
        EXPECT_EQ(cell(22, 0).byte, 0xB3);  // the frame stays
        EXPECT_EQ(at(0, 1), (Cell{'7', 0x07}));
        EXPECT_EQ(cell(6, 1), blank);
        EXPECT_EQ(at(6, 5), (Cell{'.', 0x07}));   // black territory
        EXPECT_EQ(at(7, 7), (Cell{'.', 0x07}));   // over a white stone
        EXPECT_EQ(at(0, 0), (Cell{0xF8, 0x07}));  // white territory
    };
    expectDrawn();
    type(">");
    for (int column : {14, 10, 20}) EXPECT_EQ(cell(column, column == 10 ? 2 : 0), blank);
    EXPECT_EQ(at(4, 0), empty);
    EXPECT_EQ(at(2, 2), (Cell{0xFE, 0x07}));
    EXPECT_EQ(at(8, 0), empty);
    EXPECT_EQ(at(6, 5), empty);
    EXPECT_EQ(at(7, 7), (Cell{'O', 0x07}));
    EXPECT_EQ(at(0, 0), empty);
    type("<");
    expectDrawn();
}

// Twelve moves along rows 9, 7 and 5, and two variations after the last.
constexpr char kLine[] =
    "(;GM[1]FF[4]SZ[9];B[aa];W[ca];B[ea];W[ga];B[ac];W[cc];B[ec];W[gc];B[ae];W[ce];B[ee]"
    ";W[ge]LB[hh:q](;B[ii])(;B[hh])(;B[ee]))";

// *: the last move's stone marked, the variations' empty points lettered, the
// record's label winning its point; * again: the last ten moves numbered (two digits,
// the last move's number marked too); * a third time: the board as it was.
TEST_F(BoardHintsTest, TheHintKeyStepsThroughTheHints) {
    open(kLine);
    type("g12\r");
    ASSERT_EQ(shown(), 12);
    const Cell lastBefore = at(6, 4);
    EXPECT_EQ(lastBefore, (Cell{'O', 0x07}));  // off by default
    EXPECT_EQ(at(8, 8), empty);

    type("*");
    EXPECT_EQ(at(6, 4), (Cell{'O', 0x09}));   // the glyph kept
    EXPECT_EQ(at(8, 8), (Cell{'A', 0x07}));   // variation A at J1
    EXPECT_EQ(at(7, 7), (Cell{'q', 0x07}));   // the record's label, not B
    EXPECT_EQ(at(4, 4), (Cell{0xFE, 0x07}));  // C to an occupied point: nothing
    EXPECT_EQ(at(0, 0), (Cell{0xFE, 0x07}));

    type("*");
    EXPECT_EQ(cell(17, 4), (Cell{'1', 0x09}));  // move 12, the last
    EXPECT_EQ(cell(18, 4), (Cell{'2', 0x09}));
    EXPECT_EQ(cell(13, 4), (Cell{'1', 0x70}));  // move 11, Black's
    EXPECT_EQ(cell(14, 4), (Cell{'1', 0x70}));
    EXPECT_EQ(cell(9, 4), (Cell{'1', 0x0F}));  // move 10, White's
    EXPECT_EQ(cell(10, 4), (Cell{'0', 0x0F}));
    EXPECT_EQ(at(4, 0), (Cell{'3', 0x70}));  // move 3: one digit
    EXPECT_EQ(cell(14, 0), blank);
    EXPECT_EQ(at(0, 0), (Cell{0xFE, 0x07}));  // moves 1 and 2 are not numbered
    EXPECT_EQ(at(2, 0), (Cell{'O', 0x07}));
    EXPECT_EQ(at(8, 8), (Cell{'A', 0x07}));

    // Back: move 11 is the last, and White's move 12 is the variation of its point.
    type("<");
    EXPECT_EQ(cell(13, 4), (Cell{'1', 0x09}));
    EXPECT_EQ(at(6, 4), (Cell{'A', 0x07}));
    EXPECT_EQ(cell(18, 4), blank);
    EXPECT_EQ(at(8, 8), empty);
    EXPECT_EQ(at(2, 0), (Cell{'2', 0x0F}));  // ten back from move 11 is move 2
    EXPECT_EQ(at(0, 0), (Cell{0xFE, 0x07}));
    type(">*");
    EXPECT_EQ(at(6, 4), lastBefore);
    for (int column : {10, 14, 18}) EXPECT_EQ(cell(column, 4), blank);
    EXPECT_EQ(at(4, 4), (Cell{0xFE, 0x07}));
    EXPECT_EQ(at(4, 0), (Cell{0xFE, 0x07}));
    EXPECT_EQ(at(8, 8), empty);
    EXPECT_EQ(at(7, 7), (Cell{'q', 0x07}));
}

// The QUIB variable sets the hints from the start: "_HINTS:2" numbers the moves.
TEST_F(BoardHintsTest, TheQuibVariableSetsTheHints) {
    setenv("QUIB", "_HINTS:2", 1);
    open(kLine);
    unsetenv("QUIB");
    type("g12\r");
    EXPECT_EQ(cell(17, 4), (Cell{'1', 0x09}));
    EXPECT_EQ(cell(18, 4), (Cell{'2', 0x09}));
    EXPECT_EQ(at(8, 8), (Cell{'A', 0x07}));
}

}  // namespace
}  // namespace quib::control
