// Scoring: the territory flood and count from diagrams, and the result text.
#include <gtest/gtest.h>

#include "board/score.h"
#include "fixtures.h"

namespace quib::board {
namespace {

using fixture::fromDiagram;
using fixture::rows;

// The board as rows: "X" and "O" stones, "." empty, "=" neutral, "b" black area,
// "w" white area, "*" pending.
std::string territory(const Board& b, int size) {
    // The cell's value is the index into this string, so the order of the glyphs must follow the
    // numeric values of the board constants. Only values 0 to 6 have a glyph.
    const char glyph[] = ".XO=bw*";
    std::string out;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) out += glyph[boardGet(b, x, y)];
        out += '\n';
    }
    return out;
}

TEST(NoteNeighbour, StonesGiveTheirColourAndEmptyPointsArePushed) {
    struct Case {
        int16_t value;
        int bits;
        bool pushed;
    } cases[] = {
        {EMPTY, 0, true},       {BLACK, 1, false},      {WHITE, 2, false},   {NEUTRAL, 0, false},
        {BLACK_AREA, 0, false}, {WHITE_AREA, 0, false}, {PENDING, 0, false},
    };
    for (const Case& c : cases) {
        std::array<int, kMaxBoardSize> stack{};
        int count = 1;  // one entry already there
        EXPECT_EQ(noteNeighbour(c.value, stack, count, 7), c.bits) << c.value;
        EXPECT_EQ(count, c.pushed ? 2 : 1) << c.value;
        if (c.pushed) {
            EXPECT_EQ(stack[1], 7);
        }
    }
}

// The mask joins the colour bits met around the region: 0 for no stone, 1 for black only, 2 for
// white only, 3 for both. In the first case the run from (2, 0) covers x = 1 to 3 and meets X at
// its left end and O at its right, hence 1 | 2 = 3.
TEST(FloodRegion, MarksOneRegionPendingAndReturnsTheColoursAroundIt) {
    struct Case {
        const char* diagram;
        int x, y;
        int mask;
        std::string after;
    } cases[] = {
        // Entered in the middle of a row: the run goes both ways.
        {"X...O"
         "XXXXX"
         "....."
         "....."
         ".....",
         2, 0, 3, rows({"X***O", "XXXXX", ".....", ".....", "....."})},
        // Only the region entered is flooded; the one beyond the wall is left.
        {"..X.."
         "..X.."
         "XXX.."
         "....."
         ".....",
         1, 1, 1, rows({"**X..", "**X..", "XXX..", ".....", "....."})},
        // A region that touches no stone.
        {"...."
         "...."
         "...."
         "....",
         3, 3, 0, rows({"****", "****", "****", "****"})},
        // A winding region is followed up and down to its far end, where white is.
        {".X..."
         ".X.X."
         ".X.X."
         "...X."
         "XXXXO",
         0, 0, 3, rows({"*X***", "*X*X*", "*X*X*", "***X*", "XXXXO"})},
    };
    for (const Case& c : cases) {
        Board b = fromDiagram(c.diagram);
        int size = fixture::diagramSize(c.diagram);
        EXPECT_EQ(floodRegion(b, c.x, c.y, size), c.mask) << c.diagram;
        // The whole board is compared, so a point marked beyond the region, or a stone
        // overwritten, fails the case even when the mask is right.
        EXPECT_EQ(territory(b, size), c.after);
    }
}

// A region bordered by one colour becomes that colour's area and is counted for it; one bordered
// by both colours, or by no stone at all, becomes neutral and counts for nobody. In the shared
// case black has the 2 points of the top left corner and white 1 + 5 = 6 at the bottom, while the
// two regions between them stay neutral.
TEST(CountTerritory, EachRegionGoesToTheColourThatAloneBordersIt) {
    struct Case {
        const char* name;
        const char* diagram;
        std::string marked;
        std::array<int, 2> counts;
    } cases[] = {
        {"empty board", ".........", rows({"===", "===", "==="}), {0, 0}},
        {"one point", ".", rows({"="}), {0, 0}},
        {"no empty point", "XOOX", rows({"XO", "OX"}), {0, 0}},
        {"black, white and shared regions",
         "..X.O"
         "XXX.O"
         "...OO"
         "OOOO."
         ".....",
         rows({"bbX=O", "XXX=O", "===OO", "OOOOw", "wwwww"}),
         {2, 6}},
        {"a winding region bordered by black",
         ".X..."
         ".X.X."
         ".X.X."
         "...X."
         "XXXX.",
         rows({"bXbbb", "bXbXb", "bXbXb", "bbbXb", "XXXXb"}),
         {15, 0}},
        {"the same region with a white stone at its end",
         ".X..."
         ".X.X."
         ".X.X."
         "...X."
         "XXXXO",
         rows({"=X===", "=X=X=", "=X=X=", "===X=", "XXXXO"}),
         {0, 0}},
    };
    for (const Case& c : cases) {
        Board b = fromDiagram(c.diagram);
        int size = fixture::diagramSize(c.diagram);
        // Starting from 9 rather than 0 shows that the counts are set and not added to: the cases
        // that expect {0, 0} would otherwise give {9, 9}.
        std::array<int, 2> counts{9, 9};
        countTerritory(b, counts, size);
        EXPECT_EQ(territory(b, size), c.marked) << c.name;
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}

TEST(CountTerritory, AFullSizeBoardSplitByTwoLines) {
    // Rows 0 to 8 are empty, row 9 is black, row 10 white, and rows 11 to 18 are empty, which
    // makes 9 + 1 + 1 + 8 = 19 rows and leaves 171 points to black and 152 to white.
    std::string picture = std::string(9 * 19, '.') + std::string(19, 'X') + std::string(19, 'O') +
                          std::string(8 * 19, '.');
    Board b = fromDiagram(picture);
    std::array<int, 2> counts;
    countTerritory(b, counts, 19);
    EXPECT_EQ(counts, (std::array<int, 2>{9 * 19, 8 * 19}));
    EXPECT_EQ(boardGet(b, 0, 0), BLACK_AREA);
    EXPECT_EQ(boardGet(b, 18, 8), BLACK_AREA);
    EXPECT_EQ(boardGet(b, 0, 11), WHITE_AREA);
    EXPECT_EQ(boardGet(b, 18, 18), WHITE_AREA);
}

// The largest board: its far corner counts, and a region that winds across the
// whole board (each row a run of its own) is counted whole.
TEST(CountTerritory, TheLargestBoardAndARegionThatWindsAcrossIt) {
    constexpr int n = kMaxBoardSize;
    Board b{};
    // Black walls on every odd row, open at the right and the left end in turn;
    // a white stone in the far corner's region.
    int walls = 0;
    for (int y = 1; y < n - 1; y += 2, ++walls)
        for (int x = 0; x < n; ++x)
            if (x != (walls % 2 == 0 ? n - 1 : 0)) boardSet(b, x, y, BLACK);
    std::array<int, 2> counts;
    Board winding = b;
    countTerritory(winding, counts, n);
    const int stones = walls * (n - 1);
    EXPECT_EQ(counts, (std::array<int, 2>{n * n - stones, 0}));
    EXPECT_EQ(boardGet(winding, n - 1, n - 1), BLACK_AREA);
    boardSet(b, n - 1, n - 1, WHITE);
    countTerritory(b, counts, n);
    EXPECT_EQ(counts, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(boardGet(b, 0, 0), NEUTRAL);
}

// Each side adds the prisoners it took, which are the stones the other side lost: with
// capturedBlack 1 and capturedWhite 5, Black gets 2 + 5 and White 6 + 1. Without komi equal totals
// read as a win for White by 0, not as Jigo.
TEST(ScoreText, TerritoryPlusPrisonersAndTheWinner) {
    struct Case {
        std::array<int, 2> territory;
        int capturedBlack, capturedWhite;
        const char* text;
    } cases[] = {
        {{0, 0}, 0, 0, "Black: 0 + 0 = 0\n\nWhite: 0 + 0 = 0\n\nWhite wins by 0."},
        {{2, 6}, 1, 5, "Black: 2 + 5 = 7\n\nWhite: 6 + 1 = 7\n\nWhite wins by 0."},
        {{10, 2}, 0, 3, "Black: 10 + 3 = 13\n\nWhite: 2 + 0 = 2\n\nBlack wins by 11."},
        {{4, 9}, 2, 1, "Black: 4 + 1 = 5\n\nWhite: 9 + 2 = 11\n\nWhite wins by 6."},
        {{8, 7}, 0, 0, "Black: 8 + 0 = 8\n\nWhite: 7 + 0 = 7\n\nBlack wins by 1."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scoreText(c.territory, c.capturedBlack, c.capturedWhite), c.text);
}

TEST(ReadKomi, ADecimalNumberAsWrittenOrNone) {
    struct Case {
        const char* value;
        bool read;
        int tenths;
        bool decimal;
        const char* written;
    } cases[] = {
        {"6.5", true, 65, true, "6.5"},
        {"0.5", true, 5, true, "0.5"},
        {"7", true, 70, false, "7"},
        {" 5.5 ", true, 55, true, "5.5"},
        {"-3", true, -30, false, "-3"},
        {"-0.5", true, -5, true, "-0.5"},
        {"+2.5", true, 25, true, "+2.5"},
        {"6.50", true, 65, true, "6.50"},
        {".5", true, 5, true, ".5"},
        {"0", true, 0, false, "0"},
        {"0007.5", true, 75, true, "0007.5"},
        {"9999.9", true, 99999, true, "9999.9"},
        {"6.75", true, 68, true, "6.75"},
        {"-6.75", true, -68, true, "-6.75"},
        {"", false, 0, false, ""},
        {"  ", false, 0, false, ""},
        {"six", false, 0, false, ""},
        {"6.5 points", false, 0, false, ""},
        {"6,5", false, 0, false, ""},
        {".", false, 0, false, ""},
        {"-", false, 0, false, ""},
        {"10000", false, 0, false, ""},
        {"1e3", false, 0, false, ""},
        {"--5", false, 0, false, ""},
    };
    for (const Case& c : cases) {
        std::optional<Komi> komi = readKomi(c.value);
        // A mismatch must end the test here, since the checks below read the komi's members.
        ASSERT_EQ(komi.has_value(), c.read) << '"' << c.value << '"';
        // For a refused value the remaining columns are only fillers and are not compared.
        if (!komi) continue;
        EXPECT_EQ(komi->tenths, c.tenths) << c.value;
        EXPECT_EQ(komi->decimal, c.decimal) << c.value;
        EXPECT_EQ(komi->written, c.written) << c.value;
    }
}

// Komi enters White's sum as it was written, but the winner and the margin come from its value: 20
// + 3 + 6.5 = 29.5 against 32 leaves Black ahead by 2.5. Jigo appears only with a komi other than
// zero; a komi of 0 is read as a number, yet gives the same text as none, where a tie is White's
// by 0.
TEST(ScoreText, KomiIsAddedToWhitesTotal) {
    struct Case {
        const char* km;  // the KM value, or none
        std::array<int, 2> territory;
        int capturedBlack, capturedWhite;
        const char* text;
    } cases[] = {
        {"6.5",
         {30, 20},
         3,
         2,
         "Black: 30 + 2 = 32\n\nWhite: 20 + 3 + 6.5 = 29.5\n\nBlack wins by 2.5."},
        {"6.5",
         {20, 25},
         1,
         0,
         "Black: 20 + 0 = 20\n\nWhite: 25 + 1 + 6.5 = 32.5\n\nWhite wins by 12.5."},
        // Equal totals: the half point gives it to White, never Jigo.
        {"0.5", {2, 6}, 1, 5, "Black: 2 + 5 = 7\n\nWhite: 6 + 1 + 0.5 = 7.5\n\nWhite wins by 0.5."},
        // A whole komi: whole totals, and equal ones are Jigo.
        {"5", {12, 7}, 0, 0, "Black: 12 + 0 = 12\n\nWhite: 7 + 0 + 5 = 12\n\nJigo."},
        {"7", {20, 10}, 2, 1, "Black: 20 + 1 = 21\n\nWhite: 10 + 2 + 7 = 19\n\nBlack wins by 2."},
        // A negative komi (a reverse komi) counts against White, as written.
        {"-5.5",
         {10, 12},
         0,
         0,
         "Black: 10 + 0 = 10\n\nWhite: 12 + 0 + -5.5 = 6.5\n\nBlack wins by 3.5."},
        {"-3", {0, 2}, 0, 0, "Black: 0 + 0 = 0\n\nWhite: 2 + 0 + -3 = -1\n\nBlack wins by 1."},
        {"-7.5",
         {0, 2},
         0,
         0,
         "Black: 0 + 0 = 0\n\nWhite: 2 + 0 + -7.5 = -5.5\n\nBlack wins by 5.5."},
        // Komi 0, no komi and a KM that is no number: the text without komi.
        {"0", {2, 6}, 1, 5, "Black: 2 + 5 = 7\n\nWhite: 6 + 1 = 7\n\nWhite wins by 0."},
        {"0.0", {8, 7}, 0, 0, "Black: 8 + 0 = 8\n\nWhite: 7 + 0 = 7\n\nBlack wins by 1."},
        {nullptr, {2, 6}, 1, 5, "Black: 2 + 5 = 7\n\nWhite: 6 + 1 = 7\n\nWhite wins by 0."},
        {"six and a half",
         {8, 7},
         0,
         0,
         "Black: 8 + 0 = 8\n\nWhite: 7 + 0 = 7\n\nBlack wins by 1."},
    };
    for (const Case& c : cases) {
        // A null entry stands for a game without a KM value and skips readKomi; unreadable text
        // does go through it and comes back empty, so both reach scoreText as no komi.
        const std::optional<Komi> komi = c.km ? readKomi(c.km) : std::nullopt;
        EXPECT_EQ(scoreText(c.territory, c.capturedBlack, c.capturedWhite, komi), c.text)
            << (c.km ? c.km : "no KM");
    }
}

}  // namespace
}  // namespace quib::board
