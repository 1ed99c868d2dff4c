// Records as other programs write them: each small record is read, written in both
// forms and read again. What quib does not know is kept and given back as read; what
// it knows is written as always.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_testing.h"
#include "tree/annotate.h"

namespace quib::record {
namespace {

using testing::describe;
using testing::DescribeOptions;
using testing::readText;
using testing::writeText;

// Ends each entry with a line break, the last one too, so an expected long form finishes with
// ")\n" while the short forms here have no break at the end. A value that itself runs over a line
// is given as two entries, as "XY[one" and "two]".
std::string lines(const std::vector<std::string>& each) {
    std::string out;
    for (const std::string& l : each) out += l + "\n";
    return out;
}

// One record with the texts expected from it. They are compared whole, so the header and the order
// of the properties count as much as the values do.
struct RecordCase {
    const char* what;
    std::string record;
    // In list order, which is the reverse of the order read: PB[Lee Sedol]KM[6.5] is described as
    // "KM[6.5] PB[Lee Sedol]".
    std::string tree;       // describe() of what is read
    std::string shortForm;  // the whole save in the short form
    // When empty, only the comparison of the text is left out; the long form is still written and
    // read back.
    std::string longForm;   // the whole save in the long form; empty: not checked
};

// A save puts a node's own properties in list order, so they come out turned round, and then the
// kept ones in the order read. From FF[4]B[aa]GC[x]C[y]AP[z] come C[y]B[aa] first and
// FF[4]GC[x]AP[z] after them.
const std::vector<RecordCase> kRecords = {
    {"game information in the root", "(;PB[Lee Sedol]KM[6.5]\n;B[pd])",
     "KM[6.5] PB[Lee Sedol] | -B[pd]", "(;GM[1]VW[]SZ[19]PB[Lee Sedol]KM[6.5];B[pd])",
     lines({"(", ";", "GaMe[1]", "VieW[]", "SiZe[19]", "PB[Lee Sedol]", "KM[6.5]", ";", "Black[pd]",
            ")"})},
    {"unknown identifiers of three and of two letters", "(;ABC[aa]XY[aa]C[c])",
     "C[c] XY[aa] ABC[aa]", "(;GM[1]VW[]SZ[19]C[c]ABC[aa]XY[aa])",
     lines({"(", ";", "GaMe[1]", "VieW[]", "SiZe[19]", "Comment[c]", "ABC[aa]", "XY[aa]", ")"})},
    {"labels", "(;LB[dd:A][pp:two words];B[dd])", "LB[dd:A][pp:two words] | -B[dd]",
     "(;GM[1]VW[]SZ[19]LB[dd:A][pp:two words];B[dd])", ""},
    {"kept properties follow the node's own in the order read", "(;FF[4]B[aa]GC[x]C[y]AP[z])",
     "AP[z] C[y] GC[x] B[aa] FF[4]", "(;GM[1]VW[]SZ[19]C[y]B[aa]FF[4]GC[x]AP[z])",
     // An FF[4] record: the long form with FF[4]'s identifiers.
     lines({"(", ";", "GM[1]", "VW[]", "SZ[19]", "C[y]", "B[aa]", "FF[4]", "GC[x]", "AP[z]", ")"})},
    {"escaped brackets and parentheses in a kept value",
     "(;GC[by R.U. \\(BadShape\\[8k*\\]\\)];B[pd];W[dp];B[pp])",
     "GC[by R.U. \\(BadShape\\[8k*\\]\\)] | -B[pd] | --W[dp] | ---B[pp]",
     "(;GM[1]VW[]SZ[19]GC[by R.U. \\(BadShape\\[8k*\\]\\)];B[pd];W[dp];B[pp])", ""},
    {"a semicolon in a kept value", "(;GC[X \\[2d\\]; notes])", "GC[X \\[2d\\]; notes]",
     "(;GM[1]VW[]SZ[19]GC[X \\[2d\\]; notes])", ""},
    {"a kept value over lines, with several values", "(;XY[one\ntwo]ZZ[1][2])",
     "ZZ[1][2] XY[one\ntwo]", "(;GM[1]VW[]SZ[19]XY[one\ntwo]ZZ[1][2])",
     lines({"(", ";", "GaMe[1]", "VieW[]", "SiZe[19]", "XY[one", "two]", "ZZ[1][2]", ")"})},
    {"the header's properties are not kept", "(;GM[1]FF[4]VW[aa:bb]SZ[9])", "FF[4]",
     "(;GM[1]VW[]SZ[9]FF[4])", ""},
    {"a second comment value", "(;C[a][b\\]]B[aa])", "B[aa] C[a]+[b\\]]",
     "(;GM[1]VW[]SZ[19]B[aa]C[a][b\\]])",
     lines({"(", ";", "GaMe[1]", "VieW[]", "SiZe[19]", "Black[aa]", "Comment[a][b\\]]", ")"})},
    {"a blank line between two values of a list", "(;AB[pd]\n\n[dp];W[dc])", "AB[dp][pd] | -W[dc]",
     "(;GM[1]VW[]SZ[19]AB[dp][pd];W[dc])", ""},
    {"a compressed point list gives every point of its rectangle", "(;AB[aa:cc];W[dd])",
     "AB[aa][ab][ac][ba][bb][bc][ca][cb][cc] | -W[dd]",
     "(;GM[1]VW[]SZ[19]AB[aa][ab][ac][ba][bb][bc][ca][cb][cc];W[dd])", ""},
    {"letters beyond the twelfth are written back after the twelve",
     "(;L[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][kk][ll][mm])",
     "L[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][kk][ll]+[mm]",
     "(;GM[1]VW[]SZ[19]L[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][kk][ll][mm])",
     lines({"(", ";", "GaMe[1]", "VieW[]", "SiZe[19]",
            "Letter[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][kk][ll][mm]", ")"})},
    {"values that are no points stay with their property", "(;AB[aa][zz]AE[37])",
     "AE[]+[37] AB[aa]+[zz]", "(;GM[1]VW[]SZ[19]AE[37]AB[aa][zz])",
     lines({"(", ";", "GaMe[1]", "VieW[]", "SiZe[19]", "AddEmpty[37]", "AddBlack[aa][zz]", ")"})},
    {"an empty comment with a second value", "(;C[][b])", "C[]+[b]", "(;GM[1]VW[]SZ[19]C[][b])",
     ""},
};

TEST(RealWorldRecords, ReadWriteAndReadBack) {
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.what);
        // A new state for each record, because readText takes the size already there as the one in
        // force: the SZ[9] of one record must not carry over to the next.
        board::GameState game;
        tree::NodeCounter counter;
        tree::Node* root = readText(c.record, game, counter);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(describe(root), c.tree);
        for (bool shortFormat : {true, false}) {
            SCOPED_TRACE(shortFormat ? "short form" : "long form");
            // writeText takes the state by a reference it may change, so each form gets its own
            // copy and game keeps the size that was read for the checks below.
            board::GameState saving = game;
            const std::string written = writeText(root, saving, shortFormat);
            if (shortFormat) {
                EXPECT_EQ(written, c.shortForm);
            } else if (!c.longForm.empty()) {
                EXPECT_EQ(written, c.longForm);
            }
            // Starts fresh rather than from game, so that a size such as 9 can only come from the
            // SZ in the written text.
            board::GameState again;
            tree::Node* back = readText(written, again, counter);
            // The tree read back is not equal to the first one as it stands, so the first is
            // described in the writer's view: kept properties in front, the others reversed.
            // "AP[z] C[y] GC[x] B[aa] FF[4]" becomes "AP[z] GC[x] FF[4] B[aa] C[y]", which is what
            // reading the saved text gives.
            EXPECT_EQ(describe(back), describe(root, DescribeOptions{true, game.boardSize}));
            EXPECT_EQ(again.boardSize, game.boardSize);
            tree::freeTree(back);
        }
        // Freed only after both forms, since each of them is written from this same tree.
        tree::freeTree(root);
    }
}

// Only the first 12 letters are shown and edited: taking them away leaves the others,
// which are still written with the property.
TEST(RealWorldRecords, LettersBeyondTheTwelfthOutliveTheEditedOnes) {
    board::GameState game;
    tree::NodeCounter counter;
    // Fourteen letters on the diagonal: aa to ll fill the twelve places that can be edited, mm and
    // nn are the values kept after them.
    tree::Node* root =
        readText("(;L[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][kk][ll][mm][nn])", game, counter);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree::markStone(root, tree::T_LETTER, 18, 18),
              tree::MarkChange::None);  // the list is full
    // Point 1,1 is bb, so the text below lacks just that one.
    EXPECT_EQ(tree::markStone(root, tree::T_LETTER, 1, 1), tree::MarkChange::Removed);
    EXPECT_EQ(writeText(root, game, true),
              "(;GM[1]VW[]SZ[19]L[aa][cc][dd][ee][ff][gg][hh][ii][jj][kk][ll][mm][nn])");
    for (int i = 0; i < 12; ++i) {
        // bb is already gone, and marking a point that is not in a list with room adds it, as 3,4
        // shows below.
        if (i == 1) continue;
        EXPECT_EQ(tree::markStone(root, tree::T_LETTER, i, i), tree::MarkChange::Removed) << i;
    }
    // The property's own list is now empty, yet it is still written for the sake of its kept
    // values.
    EXPECT_EQ(writeText(root, game, true), "(;GM[1]VW[]SZ[19]L[mm][nn])");
    // The new letter goes into the emptied list and so is written before mm and nn. Unequal
    // coordinates also show the order of the letters: x 3 gives d, y 4 gives e.
    EXPECT_EQ(tree::markStone(root, tree::T_LETTER, 3, 4), tree::MarkChange::Added);
    EXPECT_EQ(writeText(root, game, true), "(;GM[1]VW[]SZ[19]L[de][mm][nn])");
    tree::freeTree(root);
}

}  // namespace
}  // namespace quib::record
