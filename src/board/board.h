// Boards, point sets and point lists: the small value types in which positions and
// sets of points are held, with the game state that goes with them.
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

constexpr int kMaxSize = 19;

// A position: 19 x 19 values, point (x, y) stored as element x * 19 + y (by columns).
// Only the boardSize corner is ever used.
struct Board {
    std::array<int16_t, kMaxSize * kMaxSize> cells{};
    bool operator==(const Board&) const = default;
};

// A bitmap of 46 bytes; point (x, y) is bit x + 19 * y, least significant bit first.
struct PointSet {
    std::array<uint8_t, 46> bits{};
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

// The capture counters and the board size.
struct GameState {
    // Wide enough for the captures of any line a file can hold.
    int32_t capturedBlack = 0;
    int32_t capturedWhite = 0;
    // The size of the board of the game shown: the command loop sets it from each game
    // read, and a game that gives no size is shown at the one in force.
    int16_t boardSize = 19;
    // The capture counter of a stone value: BLACK gives capturedBlack, WHITE capturedWhite.
    int32_t& captured(int16_t stone) { return stone == BLACK ? capturedBlack : capturedWhite; }
};

// The board cursor and the side to move, owned by the command loop; showing a
// position moves the cursor onto the last point its replay set.
struct PlayState {
    int16_t cursorX = 0;
    int16_t cursorY = 0;
    int16_t toMove = 1;  // as the type of the next move: 1 black, 0 white
};

inline int16_t boardGet(const Board& b, int x, int y) { return b.cells[x * kMaxSize + y]; }
inline void boardSet(Board& b, int x, int y, int16_t v) { b.cells[x * kMaxSize + y] = v; }
// Sets the size x size corner to EMPTY; the rest is left alone.
void boardClear(Board& b, int size);
// Copies the size x size corner of source into destination.
void boardCopy(const Board& source, Board& destination, int size);
inline bool onBoard(int x, int y, int size) { return x >= 0 && x < size && y >= 0 && y < size; }

// Nonzero (the masked byte) when the point is in the set. Points must be 0..18.
inline int pointSetHas(int x, int y, const PointSet& s) {
    int i = x + kMaxSize * y;
    return s.bits[i / 8] & (1 << (i % 8));
}
inline void pointSetAdd(int x, int y, PointSet& s) {
    int i = x + kMaxSize * y;
    s.bits[i / 8] |= uint8_t(1 << (i % 8));
}
inline void pointSetRemove(int x, int y, PointSet& s) {
    int i = x + kMaxSize * y;
    s.bits[i / 8] &= uint8_t(~(1 << (i % 8)));
}

}  // namespace quib::board
