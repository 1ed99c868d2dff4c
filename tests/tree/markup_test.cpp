// Reading FF[4] markup from the text of kept properties: the kinds by identifier, the
// points of lists and rectangles, labels with escapes, and what is passed over.
#include "tree/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/tree_fixtures.h"

namespace quib::tree {
namespace {

using K = MarkupKind;

// The points read, written back as "kind x,y" with the label after a colon, so that a
// case reads as one line.
std::vector<std::string> read(const std::string& kept, int size) {
    Markup markup;
    readMarkup(kept, size, markup);
    std::vector<std::string> out;
    for (const MarkupPoint& m : markup) {
        static const char* const kNames[] = {"LB", "TR", "CR", "SQ", "MA", "DD"};
        std::string s = std::string(kNames[int(m.kind)]) + " " + std::to_string(m.x) + "," +
                        std::to_string(m.y);
        if (m.kind == K::Label) s += ":" + m.label;
        out.push_back(s);
    }
    return out;
}

TEST(MarkupTest, KindsAreKnownByTheWholeIdentifier) {
    EXPECT_EQ(markupKind("LB[dd:A]"), K::Label);
    EXPECT_EQ(markupKind("TR[aa]"), K::Triangle);
    EXPECT_EQ(markupKind("CR[aa]"), K::Circle);
    EXPECT_EQ(markupKind("SQ[aa]"), K::Square);
    EXPECT_EQ(markupKind("MA[aa]"), K::Cross);
    EXPECT_EQ(markupKind("DD[]"), K::Dimmed);
    for (const char* other : {"TRA[aa]", "T[aa]", "SL[aa]", "GC[TR]", "[aa]", "TR", ""})
        EXPECT_EQ(markupKind(other), std::nullopt) << other;
}

TEST(MarkupTest, ValuesGiveTheirPointsOnTheBoard) {
    struct Case {
        const char* kept;
        int size;
        std::vector<std::string> points;
    };
    const Case cases[] = {
        {"TR[aa]", 19, {"TR 0,0"}},
        {"CR[sa][as]", 19, {"CR 18,0", "CR 0,18"}},
        // A compressed list gives the rectangle column by column, whichever corners.
        {"TR[aa][cc:dd]", 19, {"TR 0,0", "TR 2,2", "TR 2,3", "TR 3,2", "TR 3,3"}},
        {"SQ[dd:cc]", 19, {"SQ 2,2", "SQ 2,3", "SQ 3,2", "SQ 3,3"}},
        {"MA[bb:bb]", 19, {"MA 1,1"}},
        // Off the board: single points go, a rectangle keeps its points on the board.
        {"MA[ee][ff][aa]", 5, {"MA 4,4", "MA 0,0"}},
        {"DD[dd:ss]", 5, {"DD 3,3", "DD 3,4", "DD 4,3", "DD 4,4"}},
        {"TR[tt][AA][zz]", 19, {}},
        // Values that are no points are passed over, the others kept.
        {"TR[a][aaa][][a:b][aa:][1a][bb]", 19, {"TR 1,1"}},
        {"DD[]", 19, {}},
        // Blanks between values, as a record may hold them; anything else ends the list.
        {"CR[aa] \n[bb]", 19, {"CR 0,0", "CR 1,1"}},
        {"CR[aa]x[bb]", 19, {"CR 0,0"}},
        // A value that is not closed gives nothing; escapes in points stand for the letter.
        {"TR[aa][bb", 19, {"TR 0,0"}},
        {"TR[\\a\\b]", 19, {"TR 0,1"}},
        // Labels: the point, then the text after the first colon that is not escaped.
        {"LB[dd:A][ee:12]", 19, {"LB 3,3:A", "LB 4,4:12"}},
        {"LB[dd:A\\]B][aa:x\\\\y]", 19, {"LB 3,3:A]B", "LB 0,0:x\\y"}},
        {"LB[dd:x\\:y][aa:a:b]", 19, {"LB 3,3:x:y", "LB 0,0:a:b"}},
        // Line ends and tabs are blanks; an escaped line end is nothing.
        {"LB[dd:two\nlines][ee:a\tb][ff:so\\\nft]",
         19,
         {"LB 3,3:two lines", "LB 4,4:a b", "LB 5,5:soft"}},
        // A label needs a point on the board and a text that is not only blanks.
        {"LB[dd][:A][zz:A][ss:A][ee:][ff:  ][gg: B]", 9, {"LB 6,6: B"}},
        {"LB[dd:\xe3\x81\x82]", 19, {"LB 3,3:\xe3\x81\x82"}},
        // Properties that are no markup give nothing.
        {"GC[aa]", 19, {}},
        {"[aa]", 19, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.kept, c.size), c.points) << c.kept;
}

// Of the markup of one point, one is shown: a label, then a cross, triangle, circle,
// square, then dimming; of two of a kind, the first. Other kept properties and
// known ones are no markup.
TEST(MarkupTest, ANodeShowsOneMarkupAPoint) {
    NodeCounter counter;
    Node* node = fixture::addNode(counter, nullptr,
                                  "DD[aa:cc]SQ[aa][bb][cc][dd]CR[bb][cc][dd]TR[cc][dd]"
                                  "MA[dd]LB[dd:Z][bb:1]LB[bb:2]GC[TR]L[ee]B[ee]");
    const Markup markup = markupOf(node, 19);
    const Markup expected = {
        {0, 1, K::Dimmed, ""}, {0, 2, K::Dimmed, ""},   {1, 0, K::Dimmed, ""},
        {1, 2, K::Dimmed, ""}, {2, 0, K::Dimmed, ""},   {2, 1, K::Dimmed, ""},
        {0, 0, K::Square, ""}, {2, 2, K::Triangle, ""}, {3, 3, K::Label, "Z"},
        {1, 1, K::Label, "1"},
    };
    EXPECT_EQ(markup, expected);
    EXPECT_EQ(markupOf(node, 2).size(), 4);  // (0, 0), (0, 1), (1, 0), (1, 1)
    freeTree(node);

    Node* plain = fixture::addNode(counter, nullptr, "B[aa]L[bb]M[cc]GC[LB]C[TR here]");
    EXPECT_TRUE(markupOf(plain, 19).empty());
    for (const Property* p = plain->properties; p != nullptr; p = p->next)
        EXPECT_FALSE(holdsMarkup(*p));
    freeTree(plain);
}

}  // namespace
}  // namespace quib::tree
