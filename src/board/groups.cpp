#include "groups.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quib::board {

namespace {

// For the eight points around a point, taken in turn round it (each next to the one
// before), as the bits of a mask: whether the points among them that are next to it
// (bits 0, 2, 4 and 6) all lie in one unbroken run of set bits. When they do, the
// stones they mark hang together without the point in the middle.
constexpr std::array<bool, 256> kOneRun = [] {
    std::array<bool, 256> table{};
    for (int mask = 0; mask < 256; ++mask) {
        if (mask == 255) {
            table[std::size_t(mask)] = true;
            continue;
        }
        // Walk round from just after a clear bit, so that no run is cut in two.
        int start = 0;
        while (mask & (1 << start)) ++start;
        int runs = 0;
        bool inRun = false, counted = false;
        for (int k = 1; k <= 8; ++k) {
            const int bit = (start + k) % 8;
            if (!(mask & (1 << bit))) {
                inRun = false;
                continue;
            }
            if (!inRun) counted = false;
            inRun = true;
            if (bit % 2 == 0 && !counted) {
                ++runs;
                counted = true;
            }
        }
        table[std::size_t(mask)] = runs <= 1;
    }
    return table;
}();

}  // namespace

void Groups::reset(int size) {
    size_ = size;
    stride_ = size + 2;
    const std::size_t points = std::size_t(stride_) * std::size_t(stride_);
    colour_.assign(points, kEdge);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) colour_[std::size_t(index(x, y))] = EMPTY;
    chain_.assign(points, -1);
    next_.assign(points, 0);
    prev_.assign(points, 0);
    const std::size_t most = std::size_t(size) * std::size_t(size);
    chains_.assign(most, Chain{0, 0, 0});
    free_.resize(most);
    for (std::size_t i = 0; i < most; ++i) free_[i] = int32_t(most - 1 - i);
    freeTop_ = int32_t(most);
    capturedBlack_ = capturedWhite_ = 0;
    journal_.clear();
    stamps_.assign(points, 0);
    stamp_ = 0;
    stack_.resize(most);
}

bool Groups::set(int x, int y, int16_t value) {
    if (!onBoard(x, y, size_)) return false;
    const int p = index(x, y);
    const int32_t before = colour_[std::size_t(p)];
    if (before != value) {
        if (before != EMPTY) removeStone(p);
        if (value != EMPTY) addStone(p, value);
    }
    // An emptied point is a liberty of every group next to it.
    if (value == EMPTY) return true;
    const int32_t other = 3 - value;
    for (const int q : {p - 1, p + 1, p - stride_, p + stride_}) {
        if (colour_[std::size_t(q)] == other && chains_[std::size_t(chain_[std::size_t(q)])].libs == 0)
            capture(chain_[std::size_t(q)]);
    }
    return true;
}

void Groups::addStone(int p, int32_t colour) {
    const int around[4] = {p - 1, p + 1, p - stride_, p + stride_};
    int32_t empties = 0;
    for (const int q : around) {
        const int32_t c = colour_[std::size_t(q)];
        if (c == EMPTY) {
            ++empties;
        } else if (isStone(c)) {
            Chain& chain = chains_[std::size_t(chain_[std::size_t(q)])];
            put(chain.libs, chain.libs - 1);
        }
    }
    put(colour_[std::size_t(p)], colour);
    int32_t joined = -1;
    for (const int q : around) {
        if (colour_[std::size_t(q)] != colour) continue;
        const int32_t c = chain_[std::size_t(q)];
        if (joined < 0) {
            joined = c;
        } else if (c != joined) {
            joined = merge(joined, c);
        }
    }
    if (joined < 0) {
        joined = newChain();
        Chain& chain = chains_[std::size_t(joined)];
        put(chain.libs, empties);
        put(chain.stones, 1);
        put(chain.first, p);
        put(next_[std::size_t(p)], p);
        put(prev_[std::size_t(p)], p);
    } else {
        Chain& chain = chains_[std::size_t(joined)];
        put(chain.libs, chain.libs + empties);
        put(chain.stones, chain.stones + 1);
        const int32_t after = next_[std::size_t(chain.first)];
        put(next_[std::size_t(chain.first)], p);
        put(prev_[std::size_t(p)], chain.first);
        put(next_[std::size_t(p)], after);
        put(prev_[std::size_t(after)], p);
    }
    put(chain_[std::size_t(p)], joined);
}

int32_t Groups::merge(int32_t a, int32_t b) {
    if (chains_[std::size_t(a)].stones < chains_[std::size_t(b)].stones) std::swap(a, b);
    Chain& big = chains_[std::size_t(a)];
    const Chain& small = chains_[std::size_t(b)];
    int32_t s = small.first;
    do {
        put(chain_[std::size_t(s)], a);
        s = next_[std::size_t(s)];
    } while (s != small.first);
    // Splice the rings: big.first -> small.first ... -> the stone after big.first.
    const int32_t bigNext = next_[std::size_t(big.first)];
    const int32_t smallPrev = prev_[std::size_t(small.first)];
    put(next_[std::size_t(big.first)], small.first);
    put(prev_[std::size_t(small.first)], big.first);
    put(next_[std::size_t(smallPrev)], bigNext);
    put(prev_[std::size_t(bigNext)], smallPrev);
    put(big.libs, big.libs + small.libs);
    put(big.stones, big.stones + small.stones);
    freeChain(b);
    return a;
}

void Groups::removeStone(int p) {
    const int32_t colour = colour_[std::size_t(p)];
    const int32_t c = chain_[std::size_t(p)];
    int32_t empties = 0, friends = 0;
    for (const int q : {p - 1, p + 1, p - stride_, p + stride_}) {
        const int32_t v = colour_[std::size_t(q)];
        if (v == EMPTY) {
            ++empties;
        } else if (isStone(v)) {
            friends += v == colour;
            Chain& chain = chains_[std::size_t(chain_[std::size_t(q)])];
            put(chain.libs, chain.libs + 1);
        }
    }
    put(colour_[std::size_t(p)], EMPTY);
    Chain& chain = chains_[std::size_t(c)];
    if (chain.stones == 1) {
        freeChain(c);
        return;
    }
    if (friends >= 2) {
        const int ring[8] = {p - 1,           p - 1 + stride_, p + stride_, p + 1 + stride_,
                             p + 1,           p + 1 - stride_, p - stride_, p - 1 - stride_};
        unsigned mask = 0;
        for (int k = 0; k < 8; ++k) mask |= unsigned(colour_[std::size_t(ring[k])] == colour) << k;
        if (!kOneRun[mask]) {
            split(p, c, colour);
            return;
        }
    }
    put(chain.libs, chain.libs - empties);
    put(chain.stones, chain.stones - 1);
    const int32_t after = next_[std::size_t(p)], before = prev_[std::size_t(p)];
    put(next_[std::size_t(before)], after);
    put(prev_[std::size_t(after)], before);
    if (chain.first == p) put(chain.first, after);
}

void Groups::split(int p, int32_t c, int32_t stone) {
    if (++stamp_ == 0) {  // the stamps wrapped round: none may match an old one
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    bool reused = false;
    for (const int start : {p - 1, p + 1, p - stride_, p + stride_}) {
        if (colour_[std::size_t(start)] != stone || stamps_[std::size_t(start)] == stamp_) continue;
        // One part: every stone of the colour that hangs together with start.
        const int32_t part = reused ? newChain() : c;
        reused = true;
        int32_t libs = 0, stones = 0, last = start;
        int top = 0;
        stack_[std::size_t(top++)] = start;
        stamps_[std::size_t(start)] = stamp_;
        put(chains_[std::size_t(part)].first, start);
        while (top > 0) {
            const int s = stack_[std::size_t(--top)];
            if (chain_[std::size_t(s)] != part) put(chain_[std::size_t(s)], part);
            if (s != start) {
                put(next_[std::size_t(last)], s);
                put(prev_[std::size_t(s)], last);
            }
            last = s;
            ++stones;
            for (const int q : {s - 1, s + 1, s - stride_, s + stride_}) {
                const int32_t v = colour_[std::size_t(q)];
                if (v == EMPTY) {
                    ++libs;
                } else if (v == stone && stamps_[std::size_t(q)] != stamp_) {
                    stamps_[std::size_t(q)] = stamp_;
                    stack_[std::size_t(top++)] = q;
                }
            }
        }
        put(next_[std::size_t(last)], start);
        put(prev_[std::size_t(start)], last);
        Chain& chain = chains_[std::size_t(part)];
        put(chain.libs, libs);
        put(chain.stones, stones);
    }
}

void Groups::capture(int32_t c) {
    Chain& chain = chains_[std::size_t(c)];
    const int32_t first = chain.first;
    int32_t& counter = colour_[std::size_t(first)] == BLACK ? capturedBlack_ : capturedWhite_;
    put(counter, counter + chain.stones);
    int32_t s = first;
    do {
        put(colour_[std::size_t(s)], EMPTY);
        for (const int q : {s - 1, s + 1, s - stride_, s + stride_}) {
            const int32_t v = colour_[std::size_t(q)];
            const int32_t n = chain_[std::size_t(q)];
            if (isStone(v) && n != c) {
                Chain& beside = chains_[std::size_t(n)];
                put(beside.libs, beside.libs + 1);
            }
        }
        s = next_[std::size_t(s)];
    } while (s != first);
    freeChain(c);
}

int32_t Groups::newChain() {
    put(freeTop_, freeTop_ - 1);
    return free_[std::size_t(freeTop_)];
}

void Groups::freeChain(int32_t c) {
    put(free_[std::size_t(freeTop_)], c);
    put(freeTop_, freeTop_ + 1);
}

void Groups::undoTo(size_t mark) {
    while (journal_.size() > mark) {
        const Undo& u = journal_.back();
        *u.slot = u.before;
        journal_.pop_back();
    }
}

void Groups::copyTo(Board& board) const {
    for (int x = 0; x < size_; ++x)
        for (int y = 0; y < size_; ++y) boardSet(board, x, y, at(x, y));
}

}  // namespace quib::board
