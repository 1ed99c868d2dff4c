// Annotation editing: marks, letters, setup stones, names and comments of one node,
// on nodes read from small records. A node is described by its properties in list
// order, the most recently added first.
#include "tree/annotate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../record/record_testing.h"

namespace quib::tree {
namespace {

using record::testing::describe;
using record::testing::readText;

// The point of its two record letters, "cb" being (2, 1).
board::Point at(const char* p) { return {int16_t(p[0] - 'a'), int16_t(p[1] - 'a')}; }

// Holds one record's tree at a time, with the game state and node counter it was read into. The
// fixture owns the tree through root, so a test that reads several records frees the tree and
// clears root between them.
class AnnotateTest : public ::testing::Test {
protected:
    // Frees the tree of the last read. The tests that loop over cases have already freed theirs
    // and set root to null, so here freeTree gets a null pointer.
    ~AnnotateTest() override { freeTree(root); }
    // The root node of the record, which the test then edits.
    Node* read(const std::string& record) {
        // Overwrites root without freeing what it pointed to: an earlier tree has to be freed
        // before the next read.
        root = readText(record, game, counter);
        return root;
    }
    std::string props() const { return describe(root); }

    board::GameState game;
    NodeCounter counter;
    Node* root = nullptr;
};

// Twelve letters from aa to al.
constexpr char kTwelve[] = "[aa][ab][ac][ad][ae][af][ag][ah][ai][aj][ak][al]";

TEST_F(AnnotateTest, PointListRemoveMovesTheLaterPointsUp) {
    // The list is edited directly, apart from the node that holds it, so taking out its last point
    // leaves an empty "L[]". Toggling a mark off through markStone drops the emptied property
    // instead.
    struct Case {
        const char* list;
        const char* point;
        const char* after;
    } cases[] = {
        {"(;L[aa][bb][cc])", "aa", "L[bb][cc]"},
        {"(;L[aa][bb][cc])", "cc", "L[aa][bb]"},
        {"(;L[aa][bb][aa])", "aa", "L[bb][aa]"},  // only the first entry equal to it
        {"(;L[aa][bb])", "cc", "L[aa][bb]"},      // not there: unchanged
        {"(;L[aa])", "aa", "L[]"},
    };
    for (const Case& c : cases) {
        read(c.list);
        board::Point p = at(c.point);
        pointListRemove(p.x, p.y, findProp(root, T_LETTER)->list());
        EXPECT_EQ(props(), c.after) << c.list << " less " << c.point;
        freeTree(root);
        // Cleared so that the destructor does not free the same tree again after the last case.
        root = nullptr;
    }
}

TEST_F(AnnotateTest, PointListRemoveFromAFullListEndsItAfterTheEleventh) {
    read(std::string("(;L") + kTwelve + ")");
    board::PointList& list = findProp(root, T_LETTER)->list();
    pointListRemove(0, 0, list);
    EXPECT_EQ(list.size(), 11);
    // Letter "al" stood at index 11, the last of twelve; with "aa" gone from the front it moves to
    // index 10.
    EXPECT_EQ(list.points[10], at("al"));
    // An x of -1 marks the unused place. Shifting alone would leave a second "al" here.
    EXPECT_EQ(list.points[11].x, -1);
}

TEST_F(AnnotateTest, RemovePointEverywhereClearsSetsAndListsAndKeepsTheProperties) {
    // The comment and the name both read "aa" like the point removed, yet they are text and must
    // survive.
    read("(;B[aa][bb]W[aa]AB[aa]AW[aa]AE[aa]L[aa][bb]M[aa]C[aa]N[aa])");
    removePointEverywhere(root->properties, 0, 0);
    EXPECT_EQ(props(), "N[aa] C[aa] M[] L[bb] AE[] AW[] AB[] W[] B[bb]");
    // Point (5, 5) is "ff". By now several sets are empty, so this also covers removal from an
    // empty set.
    removePointEverywhere(root->properties, 5, 5);  // a point that is nowhere
    EXPECT_EQ(props(), "N[aa] C[aa] M[] L[bb] AE[] AW[] AB[] W[] B[bb]");
}

// Each case runs its steps on the root of its record: the type, the point and the
// result expected of markStone, and then the node as it should be.
TEST_F(AnnotateTest, MarkStone) {
    struct Step {
        PropType type;
        const char* point;
        MarkChange result;
    };
    // A new property goes to the head of the list, so L[aa]L[bb] is held as L[bb], L[aa] and
    // "first" means L[bb]. Adding "cc" gives L[bb][cc]; "aa" is not in that list, so it is added
    // there, not toggled off, and the other list loses it and stays as L[]. In the refusal cases
    // "ss" already bears the other kind of mark, which shows that a full list is detected before
    // anything is cleared from the point.
    struct Case {
        const char* what;
        std::string record;
        std::vector<Step> steps;
        std::string after;
    } cases[] = {
        {"a mark on the move leaves the move",
         "(;B[cc])",
         {{T_MARK, "cc", MarkChange::Added}},
         "M[cc] B[cc]"},
        {"marking twice takes the mark and its property away",
         "(;B[cc])",
         {{T_MARK, "aa", MarkChange::Added}, {T_MARK, "aa", MarkChange::Removed}},
         "B[cc]"},
        {"the emptied list goes wherever it stands",
         "(;C[x]M[aa]B[cc])",
         {{T_MARK, "aa", MarkChange::Removed}},
         "B[cc] C[x]"},
        {"a list that keeps a point keeps its property",
         "(;M[aa][bb])",
         {{T_MARK, "aa", MarkChange::Removed}},
         "M[bb]"},
        {"letters are appended; removing one moves the later ones up",
         "(;)",
         {{T_LETTER, "aa", MarkChange::Added},
          {T_LETTER, "bb", MarkChange::Added},
          {T_LETTER, "cc", MarkChange::Added},
          {T_LETTER, "aa", MarkChange::Removed}},
         "L[bb][cc]"},
        {"a letter clears the move, the marks and the setup stones of its point",
         "(;B[cc]AB[aa]AW[bb]AE[dd]M[cc][aa])",
         {{T_LETTER, "cc", MarkChange::Added},
          {T_LETTER, "aa", MarkChange::Added},
          {T_LETTER, "bb", MarkChange::Added},
          {T_LETTER, "dd", MarkChange::Added}},
         "L[cc][aa][bb][dd] M[] AE[] AW[] AB[] B[]"},
        {"a mark clears a letter and leaves the setup stones",
         "(;AB[aa]L[aa][bb])",
         {{T_MARK, "aa", MarkChange::Added}},
         "M[aa] L[bb] AB[aa]"},
        {"the first of two lists of the type is the one changed",
         "(;L[aa]L[bb])",
         {{T_LETTER, "cc", MarkChange::Added}, {T_LETTER, "aa", MarkChange::Added}},
         "L[bb][cc][aa] L[]"},
        {"a 13th letter is refused and nothing changes",
         std::string("(;M[ss]L") + kTwelve + ")",
         {{T_LETTER, "ss", MarkChange::None}},
         std::string("L") + kTwelve + " M[ss]"},
        {"a 13th mark is refused, the letter of its point stays",
         std::string("(;L[ss]M") + kTwelve + ")",
         {{T_MARK, "ss", MarkChange::None}},
         std::string("M") + kTwelve + " L[ss]"},
        {"removing one of twelve letters frees the 12th place",
         std::string("(;L") + kTwelve + ")",
         {{T_LETTER, "ac", MarkChange::Removed}, {T_LETTER, "ss", MarkChange::Added}},
         "L[aa][ab][ad][ae][af][ag][ah][ai][aj][ak][al][ss]"},
    };
    for (const Case& c : cases) {
        read(c.record);
        // Steps share one node, so a later result depends on the earlier ones: the same mark given
        // twice is first Added, then Removed.
        for (const Step& s : c.steps) {
            board::Point p = at(s.point);
            EXPECT_EQ(markStone(root, s.type, p.x, p.y), s.result) << c.what << ", at " << s.point;
        }
        EXPECT_EQ(props(), c.after) << c.what;
        freeTree(root);
        root = nullptr;
    }
}

TEST_F(AnnotateTest, AddStoneLeavesThePointOfOneKindOnly) {
    // The stone is put at "aa" in these cases. AB[bb] becomes AB[aa][bb], with the later point
    // first, because setup stones are a set that does not keep the order of adding, as a list of
    // letters does. Properties emptied on the way stay in the node.
    struct Case {
        const char* record;
        PropType type;
        const char* after;
    } cases[] = {
        {"(;AW[aa]AE[aa]M[aa]L[aa][bb]B[aa])", T_ADDBLACK, "AB[aa] B[] L[bb] M[] AE[] AW[]"},
        {"(;AB[bb])", T_ADDBLACK, "AB[aa][bb]"},  // the set of the type is reused
        {"(;AB[aa]C[x])", T_ADDEMPTY, "AE[aa] C[x] AB[]"},
        {"(;AB[aa])", T_ADDWHITE, "AW[aa] AB[]"},
    };
    for (const Case& c : cases) {
        read(c.record);
        addStone(root, c.type, 0, 0);
        EXPECT_EQ(props(), c.after) << c.record;
        freeTree(root);
        root = nullptr;
    }
}

TEST_F(AnnotateTest, SetCommentReplacesTheFirstCommentOrMakesOne) {
    read("(;B[aa])");
    setComment(root, "Black wins");
    EXPECT_EQ(props(), "C[Black wins] B[aa]");
    // A second call must reuse the existing property; adding another would show two C entries.
    setComment(root, "Jigo");
    EXPECT_EQ(props(), "C[Jigo] B[aa]");
}

}  // namespace
}  // namespace quib::tree
