// Boards, point sets and point lists: the small value types in which positions and
// sets of points are held, the colour of a side and the prisoners each has lost, and
// the game state that goes with them.
#pragma once

#include <array>
#include <cstdint>

namespace quib::board {

// Board values.
enum : int16_t {
    EMPTY = 0,
    BLACK = 1,
    WHITE = 2,
    NEUTRAL = 3,
    BLACK_AREA = 4,
    WHITE_AREA = 5,
    PENDING = 6,
};

// The largest board that quib shows; a record of a larger board is shown in part.
constexpr int kMaxSize = 19;
// The largest board that a record can name (a point is two of 52 letters): a board
// holds a position of any of them.
constexpr int kMaxBoardSize = 52;

// The letter that names a coordinate of a point in a record: 'a'..'z' for 0..25,
// then 'A'..'Z' for 26..51.
constexpr char pointLetter(int v) { return v < 26 ? char('a' + v) : char('A' + (v - 26)); }
// The coordinate that a letter names, or -1 for none.
constexpr int letterCoordinate(char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' : c >= 'A' && c <= 'Z' ? 26 + (c - 'A') : -1;
}

// A side of the game. Board cells, property types and the texts that name a side
// each have their own form of it; they are converted where they meet a colour.
enum class Colour : uint8_t { Black, White };
constexpr Colour opponent(Colour c) { return c == Colour::Black ? Colour::White : Colour::Black; }
// The board value of a stone of the colour.
constexpr int16_t stoneOf(Colour c) { return c == Colour::Black ? BLACK : WHITE; }

// The stones of each colour taken off the board: the prisoners. Wide enough for the
// captures of any line a file can hold.
struct Captures {
    int32_t black = 0;
    int32_t white = 0;
    // The counter of a stone value: BLACK gives black, WHITE white.
    int32_t& of(int16_t stone) { return stone == BLACK ? black : white; }
    bool operator==(const Captures&) const = default;
};

// A position: values for a board of up to 52 x 52, point (x, y) stored as element
// x * kStride + y (by columns). Only the boardSize corner is ever used, so the work on
// a board goes by its size (boardClear, boardCopy, a column at a time) and a smaller
// board costs no more than it would in a board of its own size.
struct Board {
    static constexpr int kStride = kMaxBoardSize;
    static constexpr int kCells = kStride * kStride;
    std::array<int16_t, kCells> cells{};
    bool operator==(const Board&) const = default;
};
constexpr int cellOf(int x, int y) { return x * Board::kStride + y; }

// A set of points of a board of up to 52 x 52: a bitmap of 338 bytes, point (x, y)
// is bit x + 52 * y, least significant bit first. The tree stores a set that lies
// within 19 x 19 in a smaller form of its own (tree/node.h).
struct PointSet {
    static constexpr int kStride = kMaxBoardSize;
    std::array<uint8_t, (kStride * kStride + 7) / 8> bits{};
    bool operator==(const PointSet&) const = default;
};

struct Point {
    int16_t x = -1;
    int16_t y = -1;
    bool operator==(const Point&) const = default;
};

// Up to 12 points in the order added; ends at the first entry whose x is -1 when
// shorter. A new list is empty (every entry the end mark).
struct PointList {
    static constexpr int kCapacity = 12;
    std::array<Point, kCapacity> points{};
    bool operator==(const PointList&) const = default;
    // The number of points before the end mark (12 when full).
    int size() const;
};

// The board size and the record's format, which the command loop sets from each
// game read.
struct GameState {
    // The size of the board of the game shown: a game that gives no size is shown at
    // the one in force.
    int16_t boardSize = 19;
    // The record declares FF[4]: a line end in its texts is a line break.
    bool modern = false;
    // The size the record gives where the board shown is only its top left corner (a
    // board larger than 19 x 19, up to the 52 x 52 that a record can name); 0 when
    // the board shown is the whole. Points are named for the whole board.
    int16_t wholeSize = 0;
};

// The size that points are named for: rows count up from the bottom of that board.
inline int namedSize(const GameState& game) {
    return game.wholeSize > 0 ? game.wholeSize : game.boardSize;
}

// The star points of an FF[4] record's size x size board: none below 7 x 7; the four
// 3-3 points up to 11 x 11 and the four 4-4 points above; on odd sizes the centre,
// and from 15 x 15 on also the four side points on the centre lines.
bool isStarPoint(int x, int y, int size);

// The board cursor and the side to move, written by the command loop alone: it sets
// them from the position of each node it shows and from the player's commands.
struct PlayState {
    int16_t cursorX = 0;
    int16_t cursorY = 0;
    Colour toMove = Colour::Black;
};

inline int16_t boardGet(const Board& b, int x, int y) { return b.cells[cellOf(x, y)]; }
inline void boardSet(Board& b, int x, int y, int16_t v) { b.cells[cellOf(x, y)] = v; }
// Sets the size x size corner to EMPTY; the rest is left alone.
void boardClear(Board& b, int size);
// Copies the size x size corner of source into destination.
void boardCopy(const Board& source, Board& destination, int size);
inline bool onBoard(int x, int y, int size) { return x >= 0 && x < size && y >= 0 && y < size; }

// Nonzero (the masked byte) when the point is in the set. Points must be 0..51.
inline int pointSetHas(int x, int y, const PointSet& s) {
    int i = x + PointSet::kStride * y;
    return s.bits[i / 8] & (1 << (i % 8));
}
inline void pointSetAdd(int x, int y, PointSet& s) {
    int i = x + PointSet::kStride * y;
    s.bits[i / 8] |= uint8_t(1 << (i % 8));
}
inline void pointSetRemove(int x, int y, PointSet& s) {
    int i = x + PointSet::kStride * y;
    s.bits[i / 8] &= uint8_t(~(1 << (i % 8)));
}

}  // namespace quib::board
