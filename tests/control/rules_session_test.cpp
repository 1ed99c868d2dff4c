// The record's rules as the player meets them: the count of a finished game by area
// or by territory with the komi and the handicap compensation, the result written
// into the record, and the ko and superko refusals of entered moves.
#include <gtest/gtest.h>

#include <string>

#include "../record/record_testing.h"
#include "../support/session_fixture.h"
#include "board/board.h"
#include "console/keycodes.h"
#include "tree/kept_values.h"

namespace quib::control {
namespace {

using record::testing::describe;
using record::testing::TempFolder;

class RulesSessionTest : public quib::testing::SessionTest {
protected:
    void open(const std::string& record) {
        path_ = folder_.file("game.sgf");
        record::testing::writeFile(path_, record);
        startWith({path_});
    }
    // The comment window's first, third and fifth lines.
    std::string window() const {
        auto at = [this](int r) {
            std::string s = screen.rowText(r, 47);
            return s.erase(s.find_last_not_of(' ') + 1);
        };
        return at(3) + "|" + at(5) + "|" + at(7);
    }
    std::string saved() {
        const std::string out = folder_.file("saved.sgf");
        type("w" + out + "\r");
        return record::testing::fileBytes(out);
    }
    std::string result() const { return tree::keptValue(loop.rootNode, "RE").value_or("(none)"); }

    TempFolder folder_;
    std::string path_;
};

// A finished 5 x 5 game: a black wall on column C with a stone at B1, a white wall on
// column D with one at E1; C1 and D1 are dame between them.
//     A B C D E
//  5  . . X O .
//  4  . . X O .
//  3  . . X O .
//  2  . . X O .
//  1  . X . . O
std::string finished(const std::string& root, const std::string& moves) {
    return "(;GM[1]SZ[5]" + root + "AB[ca][cb][cc][cd][be]AW[da][db][dc][dd][ee]" + moves + ")";
}

// After W B3, dead in black's area and taken off (one prisoner): black has 5 stones and
// 9 points (A1-A5, B2-B5), white 5 stones and 4 points (E2-E5), C1 and D1 count for
// nobody. By territory black has 9 + 1, white 4 + 0; by area black 5 + 9, white 5 + 4.
const char* const kDeadStone = ";W[bc]";
// W B5, B B4, W E5, B A5 taking B5 (one prisoner), a white pass, B C1 on a dame: black
// has 8 stones and 7 points (B5, A4, A3, B3, A2, B2, A1), white 6 stones and 3 points
// (E4-E2), D1 is dame. By territory black 7 + 1, white 3 + 0; by area black 8 + 7,
// white 6 + 3.
const char* const kCapturesAndADame = ";W[ba];B[bb];W[ea];B[aa];W[];B[ce]";

struct CountCase {
    const char* what;
    const char* root;
    const char* moves;
    const char* dead;  // the keys that take dead stones off, from the last move
    const char* window;
    const char* result;
};

class CountByRules : public RulesSessionTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountByRules, CountsAsTheRulesSayAndOffersTheResult) {
    const CountCase& c = GetParam();
    open(finished(c.root, c.moves));
    type("e");
    std::string shown, question;
    keys.type(std::string("s") + c.dead + "\r");
    keys.then([&] { shown = window(); });
    keys.type("n\r");  // not kept as the comment
    answer(24, question, "\r");
    EXPECT_EQ(shown, c.window);
    EXPECT_EQ(question, std::string(" Set the result to ") + c.result + " (y/N)?");
    EXPECT_EQ(result(), "(none)");  // declined: nothing written
    EXPECT_FALSE(loop.treeModified);
}

const CountCase countCases[] = {
    {"no rules: territory", "", kDeadStone, " ",
     "Black: 9 + 1 = 10|White: 4 + 0 = 4|Black wins by 6.", "B+6"},
    {"rules not known: territory", "RU[Ing]", kDeadStone, " ",
     "Black: 9 + 1 = 10|White: 4 + 0 = 4|Black wins by 6.", "B+6"},
    {"Chinese: area", "RU[Chinese]", kDeadStone, " ",
     "Black: 5 + 9 = 14|White: 5 + 4 = 9|Black wins by 5.", "B+5"},
    {"Japanese with komi", "RU[Japanese]KM[6.5]", kDeadStone, " ",
     "Black: 9 + 1 = 10|White: 4 + 0 + 6.5 = 10.5|White wins by 0.5.", "W+0.5"},
    {"Chinese with komi", "RU[Chinese]KM[7.5]", kDeadStone, " ",
     "Black: 5 + 9 = 14|White: 5 + 4 + 7.5 = 16.5|White wins by 2.5.", "W+2.5"},
    {"Chinese, even", "RU[cn]KM[5]", kDeadStone, " ",
     "Black: 5 + 9 = 14|White: 5 + 4 + 5 = 14|Jigo.", "Draw"},
    {"territory, captures and a filled dame", "", kCapturesAndADame, "",
     "Black: 7 + 1 = 8|White: 3 + 0 = 3|Black wins by 5.", "B+5"},
    {"area, captures and a filled dame", "RU[Chinese]", kCapturesAndADame, "",
     "Black: 8 + 7 = 15|White: 6 + 3 = 9|Black wins by 6.", "B+6"},
    // Handicap 3: Chinese rules give White 3 points, AGA 2, New Zealand and Japanese none.
    {"Chinese handicap", "RU[Chinese]HA[3]KM[0.5]", kDeadStone, " ",
     "Black: 5 + 9 = 14|White: 5 + 4 + 3.5 = 12.5|Black wins by 1.5.", "B+1.5"},
    {"AGA handicap", "RU[AGA]HA[3]KM[0.5]", kDeadStone, " ",
     "Black: 5 + 9 = 14|White: 5 + 4 + 2.5 = 11.5|Black wins by 2.5.", "B+2.5"},
    {"New Zealand handicap", "RU[New Zealand]HA[3]KM[0.5]", kDeadStone, " ",
     "Black: 5 + 9 = 14|White: 5 + 4 + 0.5 = 9.5|Black wins by 4.5.", "B+4.5"},
    {"Japanese handicap", "RU[Japanese]HA[3]KM[0.5]", kDeadStone, " ",
     "Black: 9 + 1 = 10|White: 4 + 0 + 0.5 = 4.5|Black wins by 5.5.", "B+5.5"},
    {"Chinese handicap without komi", "RU[Chinese]HA[2]", kDeadStone, " ",
     "Black: 5 + 9 = 14|White: 5 + 4 + 2 = 11|Black wins by 3.", "B+3"},
    {"a handicap of one is none", "RU[Chinese]HA[1]", kDeadStone, " ",
     "Black: 5 + 9 = 14|White: 5 + 4 = 9|Black wins by 5.", "B+5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CountByRules, ::testing::ValuesIn(countCases),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// The result goes into the root as a change of its own: saved, and undone.
TEST_F(RulesSessionTest, TheResultIsWrittenIntoTheRootAndUndone) {
    open(finished("RU[Chinese]RE[W+3]", kDeadStone));
    const std::string before = describe(loop.rootNode);
    type("e");
    std::string modify;
    keys.type("s \r");    // the dead stone goes; count
    keys.type("n\ry\r");  // not as the comment, but as the result
    answer(24, modify, "y\r");
    EXPECT_EQ(modify, " Modify tree (y/N)?");  // a file was read
    EXPECT_EQ(result(), "B+5");
    EXPECT_TRUE(loop.treeModified);
    EXPECT_EQ(tree::findProp(loop.currentNode, tree::T_COMMENT), nullptr);  // no comment kept
    std::string file = saved();
    EXPECT_NE(file.find("RE[B+5]"), std::string::npos) << file;
    EXPECT_EQ(file.find("RE[W+3]"), std::string::npos) << file;  // replaced, not added

    type(std::string(1, char(console::keycode::kCtrlZ)));
    EXPECT_EQ(result(), "W+3");
    EXPECT_EQ(describe(loop.rootNode), before);
    file = saved();
    EXPECT_NE(file.find("RE[W+3]"), std::string::npos) << file;
    EXPECT_EQ(file.find("RE[B+5]"), std::string::npos) << file;
}

// Kept as the comment and written as the result: two changes, undone one at a time.
TEST_F(RulesSessionTest, CommentAndResultAreTwoChanges) {
    open(finished("RU[Chinese]", kDeadStone));
    type("e");
    const std::size_t changes = loop.history.undoCount();
    type("s \r\ry\ry\r");  // count, keep (Modify tree: yes), write the result
    EXPECT_EQ(loop.history.undoCount(), changes + 2);
    EXPECT_EQ(result(), "B+5");
    const std::string undo(1, char(console::keycode::kCtrlZ));
    type(undo);
    EXPECT_EQ(result(), "(none)");
    EXPECT_NE(tree::findProp(loop.currentNode, tree::T_COMMENT)->text().find("Black wins by 5."),
              std::string::npos);
    type(undo);
    EXPECT_EQ(tree::findProp(loop.currentNode, tree::T_COMMENT), nullptr);
}

// A record that gives the result counted already is not asked again.
TEST_F(RulesSessionTest, AResultTheRecordGivesIsNotOfferedAgain) {
    open(finished("RU[Chinese]RE[B+5]", kDeadStone));
    type("e");
    std::string next;
    keys.type("s \rn\r");  // count, not kept
    // Redraw, read as a command: no question waits for it.
    answer(24, next, std::string(1, char(console::keycode::kCtrlL)));
    EXPECT_EQ(next.find("Set the result"), std::string::npos) << next;
    EXPECT_EQ(loop.history.undoCount(), 0u);
    EXPECT_FALSE(loop.treeModified);
}

// A ko on the left of a 5 x 5 board: White's A... no, White B4 has just taken the
// black stone at C4, which stood in atari on C4's only liberty.
//     A B C D E
//  5  . X O . .
//  4  X O . O .
//  3  . X O . .
const char* const kKoSetup = "AB[ba][ab][cb][bc]AW[ca][db][cc]";

struct KoCase {
    const char* what;
    const char* record;
    const char* keys;     // from the last move
    const char* refusal;  // the comment window's text; none when the move is played
    int x, y;             // the move's point
};

void PrintTo(const KoCase& c, std::ostream* os) { *os << c.what; }
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.what; }

class KoRule : public RulesSessionTest, public ::testing::WithParamInterface<KoCase> {};

TEST_P(KoRule, RefusedOrPlayed) {
    const KoCase& c = GetParam();
    open(c.record);
    type("e");
    const std::string before = describe(loop.rootNode);
    const int shownBefore = shown();
    std::string window;
    keys.type(std::string(c.keys) + "y\r");  // "Modify tree": yes
    keys.then([&] {
        window = screen.rowText(3, 47);
        window.erase(window.find_last_not_of(' ') + 1);
    });
    type("~");
    if (c.refusal != nullptr) {
        EXPECT_EQ(window, c.refusal);
        EXPECT_EQ(describe(loop.rootNode), before);
        EXPECT_EQ(shown(), shownBefore);
        EXPECT_EQ(at(c.x, c.y), board::EMPTY);
    } else {
        EXPECT_NE(describe(loop.rootNode), before);
        EXPECT_EQ(at(c.x, c.y), board::BLACK);
        EXPECT_NE(shown(), shownBefore);
    }
}

const char* const kKo = "Ko: this move would retake at";
const char* const kSuperko = "Superko: this move would repeat";

const KoCase koCases[] = {
    {"a simple ko", "(;SZ[5]AB[ba][ab][cb][bc]AW[ca][db][cc];W[bb])", "60", kKo, 2, 1},
    {"a simple ko under Chinese rules", "(;SZ[5]RU[Chinese]AB[ba][ab][cb][bc]AW[ca][db][cc];W[bb])",
     "60", kKo, 2, 1},
    // A comment-only node after the take changes nothing.
    {"a ko after a node without a move", "(;SZ[5]AB[ba][ab][cb][bc]AW[ca][db][cc];W[bb];C[x])",
     "60", kKo, 2, 1},
    {"a retake after passes", "(;SZ[5]AB[ba][ab][cb][bc]AW[ca][db][cc];W[bb];B[];W[])", "60",
     nullptr, 2, 1},
    {"a retake after a move elsewhere",
     "(;SZ[5]AB[ba][ab][cb][bc]AW[ca][db][cc];W[bb];B[ee];W[ed])", "770", nullptr, 2, 1},
    // White A4 takes the black stone thrown in at A5; Black A5 takes the three white
    // stones back: it takes more than one.
    {"a snapback", "(;SZ[5]AB[ca][cb][bc][ac]AW[ba][bb];B[aa];W[ab])", "80", nullptr, 0, 0},
    // After the passes the retake brings back the position before White's take.
    {"the same position again under Chinese rules",
     "(;SZ[5]RU[Chinese]AB[ba][ab][cb][bc]AW[ca][db][cc];W[bb];B[];W[])", "60", kSuperko, 2, 1},
    {"the same position again under AGA rules",
     "(;SZ[5]RU[AGA]AB[ba][ab][cb][bc]AW[ca][db][cc];W[bb];B[];W[])", "60", kSuperko, 2, 1},
    {"the same position again under Japanese rules",
     "(;SZ[5]RU[Japanese]AB[ba][ab][cb][bc]AW[ca][db][cc];W[bb];B[];W[])", "60", nullptr, 2, 1},
    // The retake brings back the root's position, where Black was to move; now White
    // is: a repetition by position, not by situation. (E1 is added and taken away; the
    // cursor starts where it was taken.)
    {"a position with the other player to move, positional",
     "(;SZ[5]RU[Chinese]AB[ba][ab][cb][bc]AW[ca][db][cc];B[ee];W[bb];AE[ee];W[])", "7780", kSuperko,
     2, 1},
    {"a position with the other player to move, situational",
     "(;SZ[5]RU[NZ]AB[ba][ab][cb][bc]AW[ca][db][cc];B[ee];W[bb];AE[ee];W[])", "7780", nullptr, 2,
     1},
};

INSTANTIATE_TEST_SUITE_P(Cases, KoRule, ::testing::ValuesIn(koCases),
                         [](const ::testing::TestParamInfo<KoCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// The record's own moves are what was played: an immediate retake in it is read,
// shown and saved as any move.
TEST_F(RulesSessionTest, ARecordedRetakeIsShownAndSavedAsRead) {
    const std::string text = "(;SZ[5]AB[ba][ab][cb][bc]AW[ca][db][cc];W[bb];B[cb])";
    open(text);
    type("e");
    EXPECT_EQ(at(2, 1), board::BLACK);  // the retake stands
    EXPECT_EQ(at(1, 1), board::EMPTY);  // and took White's stone
    EXPECT_EQ(moveLine(), "Black #2 at 'C4'");
    board::GameState game;
    tree::NodeCounter counter;
    tree::Node* read = record::testing::readText(text, game, counter);
    EXPECT_EQ(describe(loop.rootNode), describe(read));
    EXPECT_EQ(saved(), record::testing::writeText(read, game, false));
    tree::freeTree(read);
}

}  // namespace
}  // namespace quib::control
