// Where a click lands: the cells of the board's points, the halves of the comment
// window and the lines of the variation list.
#include "console/mouse.h"

#include <gtest/gtest.h>

namespace quib::console {
namespace {

using Kind = ClickPlace::Kind;

// Each row pins one side of a boundary. Points lie two columns apart from column 5 and one row
// apart from row 3, so point (18, 18) is at column 5 + 36 = 41, row 3 + 18 = 21. The blank to its
// right, column 42, already counts as frame.
TEST(ClickPlace, CellsOfTheScreenLandOnTheirWindow) {
    struct Case {
        const char* name;
        // Column and row count from 1. variationTop is the index of the child shown on row 17, so
        // with 3 at the top, row 21 gives 3 + 4 = 7, the last of 8 children.
        int column, row, size, variationTop, children;
        Kind kind;
        // Expected values, with -1 wherever the kind has no point or no variation.
        int x, y, variation;
    } cases[] = {
        {"top left point", 5, 3, 19, 0, 0, Kind::Point, 0, 0, -1},
        {"the blank cell after it", 6, 3, 19, 0, 0, Kind::Point, 0, 0, -1},
        {"bottom right point", 41, 21, 19, 0, 0, Kind::Point, 18, 18, -1},
        {"the frame right of it", 42, 21, 19, 0, 0, Kind::Elsewhere, -1, -1, -1},
        {"the frame left", 4, 10, 19, 0, 0, Kind::Elsewhere, -1, -1, -1},
        {"the frame above", 10, 2, 19, 0, 0, Kind::Elsewhere, -1, -1, -1},
        {"below a 9 x 9 board", 10, 12, 9, 0, 0, Kind::Elsewhere, -1, -1, -1},
        {"right of a 9 x 9 board", 22, 5, 9, 0, 0, Kind::Elsewhere, -1, -1, -1},
        {"last point of a 9 x 9 board", 21, 11, 9, 0, 0, Kind::Point, 8, 8, -1},
        {"comment window, first row", 47, 3, 19, 0, 0, Kind::CommentUpper, -1, -1, -1},
        {"comment window, row 8", 79, 8, 19, 0, 0, Kind::CommentUpper, -1, -1, -1},
        {"comment window, row 9", 60, 9, 19, 0, 0, Kind::CommentLower, -1, -1, -1},
        {"comment window, last row", 60, 14, 19, 0, 0, Kind::CommentLower, -1, -1, -1},
        {"the marker column", 46, 5, 19, 0, 0, Kind::Elsewhere, -1, -1, -1},
        {"the last column", 80, 5, 19, 0, 0, Kind::Elsewhere, -1, -1, -1},
        {"the row below the window", 60, 15, 19, 0, 0, Kind::Elsewhere, -1, -1, -1},
        {"first variation", 50, 17, 19, 0, 3, Kind::Variation, -1, -1, 0},
        {"third variation", 50, 19, 19, 0, 3, Kind::Variation, -1, -1, 2},
        {"past the variations", 50, 20, 19, 0, 3, Kind::Elsewhere, -1, -1, -1},
        {"a scrolled list", 50, 21, 19, 3, 8, Kind::Variation, -1, -1, 7},
        {"the command list", 50, 22, 19, 0, 9, Kind::Elsewhere, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // The screen stays at 80 x 25, so only the board size changes the layout between cases.
        const ClickPlace place = clickPlace(layout::layoutFor(80, 25, c.size), c.column, c.row,
                                            c.variationTop, c.children);
        EXPECT_EQ(place.kind, c.kind) << c.name;
        // Checked for every kind, so a click off the board must give (-1, -1) and not a leftover
        // point. The casts are needed because braces refuse to narrow an int.
        EXPECT_EQ(place.point, (board::Point{int16_t(c.x), int16_t(c.y)})) << c.name;
        EXPECT_EQ(place.variation, c.variation) << c.name;
    }
}

}  // namespace
}  // namespace quib::console
