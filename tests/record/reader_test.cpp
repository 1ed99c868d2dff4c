// The reader on small records: what tree each gives, the board size it gives and the
// warnings it gives back.
#include "record/reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "record_testing.h"

namespace quib::record {
namespace {

using testing::describe;
using testing::readRecord;
using testing::readText;
using testing::warningLines;
using testing::writeText;

const char* const kNoNode = "Error - property w/o node in data\n";

struct ReaderCase {
    const char* what;
    std::string record;
    std::string tree;         // describe() of the result; "none" when no game is read
    int16_t boardSize = 13;   // the board size read; 13 in force before
    std::string errors = "";  // the warnings, as the program writes them out
};

std::string twelveLetters = "L[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][kk][ll]";

const std::vector<ReaderCase> kCases = {
    {"two moves", "(;B[pd];W[dp])", "B[pd] | -W[dp]"},
    {"a point list over two lines", "(;AddBlack[aa][ab]\n[ac]SiZe[9])", "AB[aa][ab][ac]", 9},
    {"a continuation line with leading blanks goes on with the list",
     "(;AddBlack[aa][ab]\n  [ac]SiZe[9])", "AB[aa][ab][ac]", 9},
    {"blanks and tabs between points, and before the line end", "(;AB[aa] \t[bb] \n[cc]\n[dd])",
     "AB[aa][bb][cc][dd]"},
    {"compressed point lists in setup stones", "(;AB[aa:cc]AW[sr:rs][dd]AE[ee:ee])",
     "AE[ee] AW[dd][rr][rs][sr][ss] AB[aa][ab][ac][ba][bb][bc][ca][cb][cc]"},
    {"a move is a single point", "(;B[aa:bb]C[x])", "C[x] B[]+[aa:bb]"},
    {"blank lines between points", "(;AB[pd]\n\n[dp];W[dc])", "AB[dp][pd] | -W[dc]"},
    {"CR LF line ends and blank lines between values", "(;AB[pd]\r\n\r\n [dp]\r\nC[a]\r\n\r\n[b])",
     "C[a]+[b] AB[dp][pd]"},
    {"blank lines between the values of a kept property", "(;TR[aa]\n\n\t[bb]\n;B[aa])",
     "TR[aa][bb] | -B[aa]"},
    {"sub-trees keep the order of the file", "(;B[pd](;W[dp])(;W[pp]))", "B[pd] | -W[dp] | -W[pp]"},
    {"a game that opens with variations gets an empty root", "((;B[aa])(;B[bb]))",
     ". | -B[aa] | -B[bb]"},
    {"a node after sub-trees is one more child", "(;B[aa](;W[bb])(;W[cc]);W[dd];B[ee])",
     "B[aa] | -W[bb] | -W[cc] | -W[dd] | --B[ee]"},
    {"only the first game is loaded", "(;B[aa])(;B[bb])", "B[aa]"},
    {"what follows the game at the outer level belongs to no tree", "(;B[aa]) ;W[bb](;B[cc])C[x]",
     "B[aa]"},
    {"a node after a sub-tree with no node before it belongs to no tree",
     "(;B[aa]((;W[bb]);B[cc](;W[dd])))", "B[aa] | -W[bb]"},
    {"an empty sub-tree gives nothing", "(;B[aa]()(;W[bb]))", "B[aa] | -W[bb]"},
    {"lines before the game are skipped", "Some header\n;B[aa]\n(;B[bb])", "B[bb]"},
    {"a game not at the start of a line is not found", "  (;B[aa])\n", "none"},
    {"the last line without a newline is read whatever it begins with", "  (;B[aa])", "B[aa]"},
    {"the last line with a newline", "(;B[pd]\n;W[aa])\n", "B[pd] | -W[aa]"},
    {"the last line without a newline", "(;B[pd]\n;W[aa])", "B[pd] | -W[aa]"},
    {"an empty file", "", "none"},
    {"escapes in a comment", "(;C[a \\] b \\\\ c])", "C[a ] b \\ c]"},
    {"newlines stay in a text; CR LF and a lone CR are one newline",
     "(;C[one\r\ntwo\rthree\nfour]\r\n;N[x\\\r\ny])", "C[one\ntwo\nthree\nfour] | -N[x\ny]"},
    {"zero bytes are not stored in a text; a kept value keeps them",
     std::string("(;C[a\0b];B[a\0a])", 16), std::string("C[ab] | -B[]+[a\0a]", 18)},
    {"a text still open at the end of the input keeps what was read", "(;B[aa]C[open\ncomment",
     "C[open\ncomment] B[aa]"},
    {"a name and a game name", "(;N[Node];GN[Game one])", "N[Node] | -GN[Game one]"},
    {"a second value of a text is kept after it", "(;C[a][b]W[cc][B])", "W[cc]+[B] C[a]+[b]"},
    {"a second value of a name, on the next line", "(;N[a]\n[b\\]];B[aa])", "N[a]+[b\\]] | -B[aa]"},
    {"passes as tt and as an empty value", "(;B[tt];W[])", "B[tt]pass | -W[]pass"},
    {"a pass on a small board", "(;SZ[9];B[tt])", ". | -B[tt]pass", 9},
    {"a move is one pass at most", "(;B[][tt]W[tt][aa])", "W[tt]pass[aa] B[]pass+[tt]"},
    {"a lower-case identifier is nothing", "(;b[aa])", "."},
    {"long and mixed-case names", "(;White[aa]AddWhite[bb]AddEmpty[cc]Letter[dd]Mark[ee])",
     "M[ee] L[dd] AE[cc] AW[bb] W[aa]"},
    {"a blank before the value", "(;B [aa])", "B[aa]"},
    {"a value on the next line belongs to no identifier", "(;B\n[aa])", "."},
    {"a value that is no point is kept after the set", "(;AB[aa][zz][bb]W[cc])",
     "W[cc] AB[aa][bb]+[zz]"},
    {"values that are no points, with escapes", "(;B[37];W[c   c];B[a\\]b])",
     "B[]+[37] | -W[]+[c   c] | --B[]+[a\\]b]"},
    {"a value without its bracket on its line ends the list", "(;B[nc\n;W[rd]\n;B[qc])",
     "B[] | -W[rd] | --B[qc]"},
    {"an opening bracket inside a value that is no point", "(;B[a [b\\] c];W[aa])",
     "B[]+[a [b\\] c] | -W[aa]"},
    {"a tree without a node before the game", "(CA[x])(;B[aa])", "B[aa]", 13, kNoNode},
    {"a missing bracket before the next node on its line", "(;AB[aa][nc;W[rd]C[x [y]])",
     "AB[aa] | -C[x [y] W[rd]"},
    {"letters hold 12 points and keep the rest", "(;" + twelveLetters + "[mm]\n[zz]C[x])",
     "C[x] " + twelveLetters + "+[mm][zz]"},
    {"marks likewise", "(;M[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][kk][ll][mm][nn]B[ss])",
     "B[ss] M[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][kk][ll]+[mm][nn]"},
    {"an identifier of three letters is kept whole", "(;ABC[aa])", "ABC[aa]"},
    {"an unknown identifier is kept", "(;XY[aa])", "XY[aa]"},
    {"game information is kept, each property with all its values",
     "(;PB[Honinbo Shusaku]KM[6.5]TR[aa][bb] \t[cc]\n[dd];B[pd])",
     "TR[aa][bb][cc][dd] KM[6.5] PB[Honinbo Shusaku] | -B[pd]"},
    {"long identifiers are kept whole, without their lower-case letters",
     "(;CoPyright[x]MULTIGOGM[1];B[aa])", "MULTIGOGM[1] CP[x] | -B[aa]"},
    {"GM, VW and SZ are not kept", "(;GM[1]VW[]SZ[9]FF[4])", "FF[4]", 9},
    {"an escaped bracket does not end a kept value", "(;XY[a\\]B[cc]])", "XY[a\\]B[cc]"},
    {"escaped brackets and parentheses in a kept value",
     "(;GC[by R.U. \\(BadShape\\[8k*\\]\\)];B[pd];W[dp];B[pp])",
     "GC[by R.U. \\(BadShape\\[8k*\\]\\)] | -B[pd] | --W[dp] | ---B[pp]"},
    {"a semicolon in a kept value adds no node", "(;GC[X \\[2d\\]; notes];B[aa])",
     "GC[X \\[2d\\]; notes] | -B[aa]"},
    {"escapes in a value that is dropped", "(;GM[1\\]; 2]VW[\\]];B[aa])", ". | -B[aa]"},
    {"an unknown value may span lines", "(;GaMe[1]VieW[]\nCoPyright[one\ntwo\n]B[aa])",
     "B[aa] CP[one\ntwo\n]"},
    {"an unknown value running into a last line without a newline", "(;XY[one\ntwo];B[aa])",
     "XY[one\ntwo] | -B[aa]"},
    {"an unknown value open at the end of the input", "(;B[aa]XY[open", "XY[open] B[aa]"},
    {"a backslash cut off by the end of the input", "(;XY[a\\", "XY[a]"},
    {"the letters of a line that ends before a value name nothing", "(;B\nC[x])", "C[x]"},
    {"a property before any node", "(C[x];B[aa])", "B[aa]", 13, kNoNode},
    {"each property before a node is reported", "(B[aa]AB[bb];W[cc])", "W[cc]", 13,
     std::string(kNoNode) + kNoNode},
    {"a property that would be kept, before any node", "(FF[4];B[aa])", "B[aa]", 13, kNoNode},
    {"GM before any node is no loss", "(GM[1];B[aa])", "B[aa]"},
    {"a larger size shows as much as a 19 x 19 board", "(;SZ[25])", ".", 19},
    {"size 0", "(;SZ[0])", ".", 13},
    {"a size with a leading blank", "(;SZ[ 9])", ".", 9},
    {"a size that is not a number", "(;SZ[x9])", ".", 13},
    {"a size that would overflow", "(;SZ[4294967305])", ".", 19},
    {"a very long size value", "(;SZ[9" + std::string(100, ' ') + "])", ".", 9},
    {"the size may stand before any node", "(SZ[9];B[aa])", "B[aa]", 9},
    {"a size value open at the end of the input", "(;SZ[7", ".", 7},
    {"reading stops at the end of the first game: its size counts", "(;SZ[9])(;SZ[11])", ".", 9},
    {"a byte-order mark before a record of several lines", "\xEF\xBB\xBF(;B[aa]\n;W[bb])\n",
     "B[aa] | -W[bb]"},
    {"a parenthesis that closes nothing before the game", "x\n);B[aa]\n(;B[bb])", "B[bb]"},
    // Lines of moves of one point are read on a path of their own; what may follow
    // such a move reads as anywhere else.
    {"a move, a blank and a further value", "(;B[aa] [bb];W[cc])", "B[aa][bb] | -W[cc]"},
    {"a move and a further value on the next line", "(;B[aa]\n\n[bb]\n;W[cc])",
     "B[aa][bb] | -W[cc]"},
    {"a move and a further value after a CR LF", "(;W[aa]\r\n[bb])", "W[aa][bb]"},
    {"a line of moves with CR LF line ends", "(;B[aa]\r\n;W[bb]\r\n;B[cc]\r\n)",
     "B[aa] | -W[bb] | --B[cc]"},
    {"a line of moves into variations", "(;W[ss];B[aa](;W[bb];B[cc])(;W[dd]))",
     "W[ss] | -B[aa] | --W[bb] | ---B[cc] | --W[dd]"},
    {"a move and another property", "(;B[aa]C[x];W[bb]N[y])", "C[x] B[aa] | -N[y] W[bb]"},
    {"a move and the end of the input", "(;B[aa];W[bb]", "B[aa] | -W[bb]"},
    {"a move and a blank before the next node", "(;B[aa] \t;W[bb])", "B[aa] | -W[bb]"},
    // The two forms most lines take, with no blank between the nodes or a line end,
    // are told at once; anything else near them reads as before.
    {"a line of moves with nothing between them", "(;B[aa];W[bb];B[cc];W[sd];B[es])",
     "B[aa] | -W[bb] | --B[cc] | ---W[sd] | ----B[es]"},
    {"a line of moves, one a line", "(;B[aa]\n;W[bb]\n;B[cc]\n;W[sd]\n;B[es]\n)",
     "B[aa] | -W[bb] | --B[cc] | ---W[sd] | ----B[es]"},
    {"a line of moves, then a point off the board", "(;B[aa]\n;W[bb]\n;B[ta]\n;W[at];B[cc])",
     "B[aa] | -W[bb] | --B[]+[ta] | ---W[]+[at] | ----B[cc]"},
    {"a line of moves, then a move in lower case", "(;B[aa];W[bb];b[cc];W[dd])",
     "B[aa] | -W[bb] | --. | ---W[dd]"},
    {"a line of moves, then a value on the next line", "(;B[aa]\n;W[bb]\n[cc];B[dd])",
     "B[aa] | -W[bb][cc] | --B[dd]"},
    {"a line of moves, then a property on the next line", "(;B[aa]\n;W[bb]\nC[x]\n;B[dd])",
     "B[aa] | -C[x] W[bb] | --B[dd]"},
    {"a line of moves, then two line ends", "(;B[aa]\n;W[bb]\n\n;B[cc]\n)",
     "B[aa] | -W[bb] | --B[cc]"},
    {"a line of moves, then a pass", "(;B[aa]\n;W[]\n;B[tt]\n;W[bb])",
     "B[aa] | -W[]pass | --B[tt]pass | ---W[bb]"},
};

TEST(Reader, GivesTheTreeOfEachRecord) {
    for (const ReaderCase& c : kCases) {
        SCOPED_TRACE(c.what);
        tree::NodeCounter counter;
        const GameRead read = readRecord(c.record, counter, 0, 13);
        EXPECT_EQ(read.root == nullptr ? "none" : describe(read.root), c.tree);
        EXPECT_EQ(read.boardSize, c.boardSize);
        EXPECT_EQ(warningLines(read.warnings), c.errors);
        tree::freeTree(read.root);
    }
}

// The writer's path for nodes of a plain move writes the bytes of its general path:
// every record of the table, in both forms, on the board size it sets and on a 19 x
// 19 board, where more of its points lie on the board.
TEST(Reader, TheWritersPlainMovesAreWrittenAsTheGeneralPathWritesThem) {
    for (const ReaderCase& c : kCases) {
        board::GameState game;
        game.boardSize = 13;
        tree::NodeCounter counter;
        ::testing::internal::CaptureStderr();
        tree::Node* root = readText(c.record, game, counter);
        ::testing::internal::GetCapturedStderr();
        for (const int16_t size : {game.boardSize, int16_t(19)}) {
            for (const bool shortFormat : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + ", size " + std::to_string(size) +
                             (shortFormat ? ", short form" : ", long form"));
                game.boardSize = size;
                const std::string plain = writeText(root, game, shortFormat, MovePath::Plain);
                EXPECT_EQ(plain, writeText(root, game, shortFormat, MovePath::General));
            }
        }
        tree::freeTree(root);
    }
}

// A size above 19 is noted as asked for; on such a board "tt" is a point, no pass, and
// the points beyond "s" are kept as written. A size that quib can show clears it.
TEST(Reader, NotesASizeLargerThanItShows) {
    const struct {
        const char* record;
        int32_t asked;
        int16_t size;
        const char* tree;
    } cases[] = {
        {"(;SZ[25];B[tt];W[uu];B[aa])", 25, 19, ". | -B[]+[tt] | --W[]+[uu] | ---B[aa]"},
        {"(;SZ[21:19])", 21, 19, "."},
        {"(;SZ[99999999999])", INT32_MAX, 19, "."},
        {"(;SZ[25]SZ[9])", 0, 9, "."},
        {"(;SZ[0];B[tt])", 0, 13, ". | -B[tt]pass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        tree::NodeCounter counter;
        const GameRead read = readRecord(c.record, counter, 0, 13);
        EXPECT_EQ(describe(read.root), c.tree);
        EXPECT_EQ(read.askedSize, c.asked);
        EXPECT_EQ(read.boardSize, c.size);
        tree::freeTree(read.root);
    }
}

// The reader tells nobody: what it met comes back with what it read, a run of the same
// warning as one entry with its count, and the stream of errors stays silent.
TEST(Reader, GivesItsWarningsBackAsAValue) {
    using Run = Warnings::Run;
    const struct {
        const char* record;
        std::vector<Run> runs;
    } cases[] = {
        {"(;GM[1]SZ[9]C[clean];B[aa](;W[bb])(;W[cc]))", {}},
        {"(C[x];B[aa])", {{Warning::PropertyWithoutNode, 1}}},
        {"(B[aa]AB[bb]W[cc];W[dd])", {{Warning::PropertyWithoutNode, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        tree::NodeCounter counter;
        ::testing::internal::CaptureStderr();
        const GameRead read = readRecord(c.record, counter);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(read.warnings.runs, c.runs);
        EXPECT_EQ(read.warnings.count(), c.runs.empty() ? 0 : c.runs[0].count);
        EXPECT_EQ(read.warnings.empty(), c.runs.empty());
        tree::freeTree(read.root);
    }
    // Each game read gives its own: the next game of the same input starts clean.
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs("(C[x];B[aa])\n(;B[bb])\n", f);
    std::rewind(f);
    tree::NodeCounter counter;
    Reader reader(counter);
    const GameRead first = reader.readGame(f), second = reader.readGame(f);
    std::fclose(f);
    EXPECT_EQ(first.warnings.count(), 1);
    EXPECT_TRUE(second.warnings.empty());
    EXPECT_EQ(describe(second.root), "B[bb]");
    tree::freeTree(first.root);
    tree::freeTree(second.root);
}

TEST(Reader, KeepsALongCommentWholeAndReadsWhatFollows) {
    std::string text;
    for (int i = 0; text.size() < 5000; ++i)
        text += "word" + std::to_string(i) + (i % 17 ? ' ' : '\n');
    text.resize(5000);
    board::GameState game;
    tree::NodeCounter counter;
    tree::Node* root = readText("(;C[" + text + "]B[aa];W[bb])", game, counter);
    EXPECT_EQ(describe(root), "B[aa] C[" + text + "] | -W[bb]");
    tree::freeTree(root);
}

TEST(Reader, NumbersNodesInTheOrderMade) {
    board::GameState game;
    tree::NodeCounter counter;
    counter.nextNodeNumber = 40;  // reading does not restart the numbering
    tree::Node* root = readText("((;B[aa];W[bb])(;B[cc]))", game, counter);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->number, 40);                          // the empty root, made first
    EXPECT_EQ(root->firstChild->number, 41);              // B[aa]
    EXPECT_EQ(root->firstChild->firstChild->number, 42);  // W[bb]
    EXPECT_EQ(root->firstChild->nextSibling->number, 43);
    EXPECT_EQ(counter.nextNodeNumber, 44);
    tree::freeTree(root);
}

TEST(Reader, LinksManyVariationsBothWays) {
    std::string record = "(;B[aa]";
    for (int i = 0; i < 3000; ++i)
        record += "(;W[" + std::string(1, char('a' + i % 19)) + "b]C[" + std::to_string(i) + "])";
    record += ")";
    board::GameState game;
    tree::NodeCounter counter;
    tree::Node* root = readText(record, game, counter);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree::countChildren(root), 3000);
    int i = 0;
    tree::Node* previous = nullptr;
    for (tree::Node* c = root->firstChild; c != nullptr; c = c->nextSibling, ++i) {
        EXPECT_EQ(c->parent, root);
        EXPECT_EQ(c->prevSibling, previous);
        EXPECT_EQ(tree::findProp(c, tree::T_COMMENT)->text(), std::to_string(i));
        previous = c;
    }
    tree::freeTree(root);
}

// One reader reads file after file: each after resetReader starts afresh, also when
// the previous one ended inside a value or without a game.
TEST(Reader, StartsAfreshAfterResetReader) {
    testing::TempFolder folder;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"(;B[aa]C[never closed", "C[never closed] B[aa]"},
        {"no game here\n", "none"},
        {"junk\n(;W[bb];B[cc])\n", "W[bb] | -B[cc]"},
        {"(;B[dd])", "B[dd]"},
    };
    tree::NodeCounter counter;
    Reader reader(counter);
    for (const auto& [bytes, expected] : files) {
        SCOPED_TRACE(bytes);
        testing::writeFile(folder.file("f.sgf"), bytes);
        std::FILE* f = std::fopen(folder.file("f.sgf").c_str(), "r");
        ASSERT_NE(f, nullptr);
        reader.resetReader();
        tree::Node* root = reader.readGame(f).root;
        std::fclose(f);
        EXPECT_EQ(root == nullptr ? "none" : describe(root), expected);
        tree::freeTree(root);
    }
}

// Lines far longer than any fixed buffer: the record is put on one line after a run
// of filler of every length around 1022 and around 65536 (the size of the blocks the
// reader takes from the stream), so that those places fall in turn inside an
// identifier, on the "[" after one, inside a point value, on an escape, inside a
// comment and on each structure character. Every line gives the same tree.
TEST(Reader, ReadsLongLinesWithoutLosingAnything) {
    const std::string body =
        "AB[aa][bb]C[x\\]y\\\\z]AddWhite[cc];W[dd](;B[ee]N[n(1)])(;SZ[9]Letter[ff][gg]XY[q])";
    const std::string expected =
        "AW[cc] C[x]y\\z] AB[aa][bb] | -W[dd] | --N[n(1)] B[ee] | --XY[q] L[ff][gg]";
    std::vector<std::size_t> pads;
    for (std::size_t pad = 930; pad <= 1030; ++pad) pads.push_back(pad);
    for (std::size_t pad = 65440; pad <= 65540; ++pad) pads.push_back(pad);
    for (std::size_t pad : pads) {
        SCOPED_TRACE(pad);
        for (const std::string& record :
             {"(;" + std::string(pad, ' ') + body + ")",
              "(;" + std::string(pad / 2, ' ') + std::string(pad - pad / 2, 'x') + body + ")\n"}) {
            board::GameState game;
            tree::NodeCounter counter;
            tree::Node* root = readText(record, game, counter);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(describe(root), expected);
            EXPECT_EQ(game.boardSize, 9);
            tree::freeTree(root);
        }
    }
}

// A CR LF split between two blocks of the stream is still one newline.
TEST(Reader, ReadsACrLfSplitBetweenBlocksAsOneNewline) {
    for (std::size_t fill = 65525; fill <= 65535; ++fill) {
        SCOPED_TRACE(fill);
        std::string record = "(;C[" + std::string(fill, 'a') + "\r\nb]\r\n;B[aa])\r\n";
        board::GameState game;
        tree::NodeCounter counter;
        tree::Node* root = readText(record, game, counter);
        EXPECT_EQ(describe(root), "C[" + std::string(fill, 'a') + "\nb] | -B[aa]");
        tree::freeTree(root);
    }
}

// A file of arbitrary bytes gives whatever tree it gives, and never hangs: every
// truncation of a record reads, and reading stops at the end of the input.
TEST(Reader, ReadsEveryTruncationOfARecord) {
    const std::string record =
        "(;GM[1]SZ[9]C[a \\] comment\nover lines]AB[aa][bb]\n[cc](;B[dd]L[ee][ff]"
        "(;W[gg]N[x])(;W[hh]XY[skip]M[ii]))(;B[tt];W[]))";
    for (std::size_t n = 0; n <= record.size(); ++n) {
        board::GameState game;
        tree::NodeCounter counter;
        tree::Node* root = readText(record.substr(0, n), game, counter);
        if (n >= 2) {
            EXPECT_NE(root, nullptr) << n;
        }
        tree::freeTree(root);
    }
}

// --- blocks: the tokenizer reads straight from the blocks taken from the stream, so
// that a token, a value or a line end may lie across the end of a block.

const std::size_t kBlockSizes[] = {1, 2, 3, 4, 5, 7, 8, 13};

// Blocks of a few bytes end inside identifiers, on the "[" after one, inside points
// and compressed lists, between a backslash and what it escapes, between the CR and
// the LF of a line end and on closing brackets: every record of the table gives the
// same tree, board size and diagnostics in blocks of any size.
TEST(ReaderBlocks, EveryRecordOfTheTableReadsTheSameInSmallBlocks) {
    for (const ReaderCase& c : kCases) {
        for (std::size_t block : kBlockSizes) {
            SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block));
            tree::NodeCounter counter;
            const GameRead read = readRecord(c.record, counter, block, 13);
            EXPECT_EQ(read.root == nullptr ? "none" : describe(read.root), c.tree);
            EXPECT_EQ(read.boardSize, c.boardSize);
            EXPECT_EQ(warningLines(read.warnings), c.errors);
            tree::freeTree(read.root);
        }
    }
}

// The game of a collection that is shown anew is read from the bytes kept, where they
// lie: it reads as from a stream, in blocks of any size, with the game at the start.
TEST(ReaderBlocks, EveryGameOfTheTableReadsTheSameFromMemory) {
    tree::NodeCounter counter;
    Reader reader(counter);
    for (const ReaderCase& c : kCases) {
        if (!c.record.starts_with("(")) continue;
        for (std::size_t block : {std::size_t(1), std::size_t(3), std::size_t(0)}) {
            SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block));
            reader.setBlockSize(block > 0 ? block : std::size_t(-1));
            reader.resetReader();
            const GameRead read = reader.readGame(std::string_view(c.record), 13);
            EXPECT_EQ(read.root == nullptr ? "none" : describe(read.root), c.tree);
            EXPECT_EQ(read.boardSize, c.boardSize);
            EXPECT_EQ(warningLines(read.warnings), c.errors);
            tree::freeTree(read.root);
        }
    }
}

// A CR LF whose CR ends a block and whose LF begins the next is one newline: in a
// text, escaped, between values, after letters that name nothing, and on the lines
// before the game; a kept value and the bytes kept of a text keep it as written. Every place of the
// record is such a split for one of the block sizes.
TEST(ReaderBlocks, ACrLfSplitBetweenTwoBlocksIsOneNewline) {
    const std::string record =
        "junk\r\n(;C[one\r\ntwo]N[x\\\r\ny]XY[a\r\nb]\r\nAB[aa]\r\n\r\n[bb]\r\nB\r\n[cc]\r\n"
        "C[p\rq]\r\n;W[dd])\r\n";
    for (std::size_t block = 1; block <= record.size(); ++block) {
        SCOPED_TRACE(block);
        board::GameState game;
        tree::NodeCounter counter;
        tree::Node* root = readText(record, game, counter, block);
        EXPECT_EQ(describe(root, testing::DescribeOptions{.textBytes = true}),
                  "C[p\nq]=[p\rq] AB[aa][bb] XY[a\r\nb] N[x\ny]=[x\\\r\ny] "
                  "C[one\ntwo]=[one\r\ntwo] | -W[dd]");
        tree::freeTree(root);
    }
}

// A backslash as the last byte of a block still escapes the first byte of the next,
// and a closing bracket as the last byte of a block ends its value there.
TEST(ReaderBlocks, AnEscapeOrAValueEndAtTheLastByteOfABlock) {
    const std::string record = "(;C[a\\]b\\\\]XY[c\\]d]AB[aa][zz]N[e\\\r\nf];B[ff])";
    int places = 0;
    for (std::size_t at = 0; at < record.size(); ++at) {
        if (record[at] != '\\' && record[at] != ']') continue;
        ++places;
        SCOPED_TRACE(at);
        board::GameState game;
        tree::NodeCounter counter;
        tree::Node* root = readText(record, game, counter, at + 1);  // the first block ends there
        EXPECT_EQ(describe(root), "N[e\nf] AB[aa]+[zz] XY[c\\]d] C[a]b\\] | -B[ff]");
        tree::freeTree(root);
    }
    EXPECT_EQ(places, 13);
}

// Values and look aheads far longer than a block: a text and a kept value with
// escapes, CR LF and zero bytes all along (a text drops them, a kept value keeps
// them); a value that is no point, kept when it
// ends on its line and scanned as tokens when it does not; and a last line without
// a newline after a long run of blanks or zero bytes, which is read whatever it
// begins with, while such a line that ends is passed over.
TEST(ReaderBlocks, ALongValueSpansManyBlocks) {
    std::string text, textRead, kept, keptRead;
    for (int i = 0; i < 3000; ++i) {
        text += std::string("a\\]b\r\nc\0d", 10);
        textRead += "a]b\ncd";
        kept += std::string("p\\]q\r\n\0", 7);
        keptRead += std::string("p\\]q\r\n\0", 7);
    }
    const std::string xs(20000, 'x'), blanks(20000, ' '), zeros(20000, '\0');
    const struct {
        const char* what;
        std::string record;
        std::string tree;
    } cases[] = {
        {"a text", "(;C[" + text + "]B[aa])", "B[aa] C[" + textRead + "]"},
        {"a kept value", "(;XY[" + kept + "];B[aa])", "XY[" + keptRead + "] | -B[aa]"},
        {"a value that is no point, on its line", "(;AB[aa][" + xs + "]W[bb])",
         "W[bb] AB[aa]+[" + xs + "]"},
        {"a value that is no point, over two lines", "(;AB[aa][" + xs + "\n];B[cc])",
         "AB[aa] | -B[cc]"},
        {"a last line without a newline", blanks + "(;B[aa])", "B[aa]"},
        {"a last line with a newline", blanks + "(;B[aa])\n", "none"},
        {"a last line of zero bytes", zeros + "(;B[aa])", "B[aa]"},
        {"a last line of zero bytes with a newline", zeros + "(;B[aa])\n", "none"},
        {"a line of zero bytes before the game", zeros + "\n(;B[aa])\n", "B[aa]"},
    };
    for (const auto& c : cases) {
        for (std::size_t block : {std::size_t(7), std::size_t(4096), std::size_t(0)}) {
            SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block));
            board::GameState game;
            tree::NodeCounter counter;
            tree::Node* root = readText(c.record, game, counter, block);
            // Compared without printing: the trees are long.
            EXPECT_TRUE((root == nullptr ? "none" : describe(root)) == c.tree);
            tree::freeTree(root);
        }
    }
}

// A record in UTF-16 is converted as it is read from the stream; its blocks are the
// UTF-8 made of it, so that a character of three bytes and a CR LF lie across their
// ends too.
TEST(ReaderBlocks, AUtf16RecordReadsTheSameInSmallBlocks) {
    const std::u16string units = u"\r\n(;C[a\r\nb\\]\u20AC]N[n]\r\n;B[aa]XY[\r\n])\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t u : units) bytes += {char(u & 0xFF), char(u >> 8)};
    testing::TempFolder folder;
    testing::writeFile(folder.file("r.sgf"), bytes);
    for (std::size_t block : {std::size_t(1), std::size_t(3), std::size_t(0)}) {
        SCOPED_TRACE(block);
        std::FILE* f = std::fopen(folder.file("r.sgf").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        tree::NodeCounter counter;
        Reader reader(counter);
        if (block > 0) reader.setBlockSize(block);
        tree::Node* root = reader.readGame(f).root;
        std::fclose(f);
        EXPECT_TRUE(reader.readAsUtf16());
        EXPECT_EQ(describe(root), "N[n] C[a\nb]\xE2\x82\xAC] | -XY[\r\n] B[aa]");
        tree::freeTree(root);
    }
}

}  // namespace
}  // namespace quib::record
