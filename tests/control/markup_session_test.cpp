// FF[4] markup of a record read from a file, in the running program: drawn on the
// node shown, wiped by ">" and drawn again by "<"; the record's own letters and marks
// keep their keys and their look, and saving gives the markup back as read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

#include "../support/session_fixture.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

using console::Cell;

// Black at C7 with a label, a triangle on White's D6, and the other kinds on empty
// points; the next node plays E5.
const char* const kRecord =
    "(;GM[1]FF[4]SZ[9]AW[dd]\n"
    ";B[cc]LB[cc:A][ab:7]TR[dd]CR[ee:ef]SQ[gg]MA[hh]DD[ii][ai]\n"
    ";W[ee])\n";

class MarkupSession : public quib::testing::SessionTest {
protected:
    void SetUp() override {
        char name[] = "/tmp/qmXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        path_ = dir_ + "/markup.sgf";
        std::ofstream(path_, std::ios::binary) << kRecord;
        startWith({path_});
    }
    void TearDown() override { fs::remove_all(dir_); }
    const Cell& at(int x, int y) const { return screen.cell(5 + 2 * x, 3 + y); }
    std::string bytesOf(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void expectMarkup() {
        EXPECT_EQ(at(2, 2), (Cell{'A', 0x70}));
        EXPECT_EQ(at(0, 1), (Cell{'7', 0x07}));
        EXPECT_EQ(at(3, 3), (Cell{0x1E, 0x0F, U'\u25B2'}));
        EXPECT_EQ(at(4, 4), (Cell{0x09, 0x07, U'\u25CB'}));
        EXPECT_EQ(at(4, 5), (Cell{0x09, 0x07, U'\u25CB'}));
        EXPECT_EQ(at(6, 6), (Cell{0x08, 0x07, U'\u25D8'}));
        EXPECT_EQ(at(7, 7), (Cell{'x', 0x07, U'x'}));
        EXPECT_EQ(at(8, 8), (Cell{0xFA, 0x08}));
        EXPECT_EQ(at(0, 8), (Cell{0xFA, 0x08}));
    }
    std::string dir_, path_;
};

TEST_F(MarkupSession, StepsWipeAndDrawTheMarkupAgain) {
    // The board and its frame, rows 1 to 13.
    auto boardRows = [this] {
        std::string rows;
        for (int row = 1; row <= 13; ++row) rows += screen.rowText(row, 1, 45) + "\n";
        return rows;
    };
    const std::string rootBoard = boardRows();
    type(">");
    ASSERT_EQ(shown(), 1);
    expectMarkup();
    type(">");
    ASSERT_EQ(shown(), 2);
    for (auto [x, y] : {std::pair{0, 1}, {4, 5}, {7, 7}, {8, 8}, {0, 8}})
        EXPECT_EQ(at(x, y), (Cell{0xFA, 0x07})) << x << "," << y;
    EXPECT_EQ(at(6, 6), (Cell{'.', 0x07}));  // a star point of this FF[4] 9 x 9 board
    EXPECT_EQ(at(2, 2), (Cell{0xFE, 0x07}));
    EXPECT_EQ(at(3, 3), (Cell{'O', 0x07}));
    EXPECT_EQ(at(4, 4), (Cell{'O', 0x07}));  // White's move at E5
    type("<");
    ASSERT_EQ(shown(), 1);
    expectMarkup();
    type("<");
    EXPECT_EQ(boardRows(), rootBoard);
}

// In an FF[4] record the letter key labels a point (LB) and the mark key crosses it
// (MA), drawn as the record's own markup, over a triangle that comes back when they
// go; the file is saved with the markup as read once they are gone.
TEST_F(MarkupSession, LettersAndMarksGoOverTheMarkupAndTheSaveKeepsIt) {
    // The cursor stands on Black's move; "3" takes it to D6, where it stays.
    type(">3ly\r");  // a letter on White's triangled stone, after the question
    EXPECT_EQ(at(3, 3), (Cell{'a', 0x0F}));
    type("m");  // a cross in place of the label
    EXPECT_EQ(at(3, 3), (Cell{'x', 0x0F, U'x'}));
    type("m");
    EXPECT_EQ(at(3, 3), (Cell{0x1E, 0x0F, U'\u25B2'}));

    const std::string saved = dir_ + "/saved.sgf";
    type("w" + saved + "\r");
    const std::string written = bytesOf(saved);
    for (const char* kept :
         {"LB[cc:A][ab:7]", "TR[dd]", "CR[ee:ef]", "SQ[gg]", "MA[hh]", "DD[ii][ai]"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept << " in " << written;
}

}  // namespace
}  // namespace quib::control
