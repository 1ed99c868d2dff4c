#include "groups.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quib::board {

namespace {

// For the eight points around a point, taken in turn round it (each next to the one
// before), as the bits of a mask: of the points among them that are next to it (bits
// 0, 2, 4 and 6), the first of each unbroken run of set bits, as bits 0 to 3. The
// stones of one run hang together without the point in the middle; only the stones
// of different runs may have lost their link.
constexpr std::array<uint8_t, 256> kRunStarts = [] {
    std::array<uint8_t, 256> table{};
    for (int mask = 0; mask < 256; ++mask) {
        if (mask == 255) {
            table[std::size_t(mask)] = 1;
            continue;
        }
        // Walk round from just after a clear bit, so that no run is cut in two.
        int start = 0;
        while (mask & (1 << start)) ++start;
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
                table[std::size_t(mask)] |= uint8_t(1 << (bit / 2));
                counted = true;
            }
        }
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
    chain_.assign(points, int32_t(std::size_t(size) * std::size_t(size)));
    next_.assign(points, 0);
    prev_.assign(points, 0);
    const std::size_t most = std::size_t(size) * std::size_t(size);
    chains_.assign(most + 1, Chain{0, 0, 0});  // and the placeholder
    free_.resize(most);
    for (std::size_t i = 0; i < most; ++i) free_[i] = int32_t(most - 1 - i);
    freeTop_ = int32_t(most);
    capturedBlack_ = capturedWhite_ = 0;
    journal_.clear();
    stamps_.assign(points, 0);
    stamp_ = 0;
    queues_.resize(std::size_t(kSearches) * chains_.size());
}

bool Groups::set(int x, int y, int16_t value) {
    if (!onBoard(x, y, size_)) return false;
    // Two copies of the code: without undo, no write tests for the journal.
    if (undo_) {
        place<true>(index(x, y), value);
    } else {
        place<false>(index(x, y), value);
    }
    return true;
}

template <bool Undo>
void Groups::place(int p, int16_t value) {
    const int32_t before = colour_[std::size_t(p)];
    if (before != value) {
        if (before != EMPTY) removeStone<Undo>(p);
        if (value != EMPTY) addStone<Undo>(p, value);
    }
    // An emptied point is a liberty of every group next to it.
    if (value == EMPTY) return;
    const int32_t other = 3 - value;
    for (const int q : {p - 1, p + 1, p - stride_, p + stride_}) {
        const int32_t c = chain_[std::size_t(q)];
        // Tested without a branch between the two: the colours around are a toss-up.
        const bool dead = unsigned(colour_[std::size_t(q)] == other) &
                          unsigned(chains_[std::size_t(c)].libs == 0);
        if (__builtin_expect(dead, 0)) capture<Undo>(c);
    }
}

template <bool Undo>
void Groups::addStone(int p, int32_t colour) {
    int32_t empties = 0;
    int friends[4];
    int n = 0;
    for (const int q : {p - 1, p + 1, p - stride_, p + stride_}) {
        const int32_t v = colour_[std::size_t(q)];
        empties += v == EMPTY;
        // Every neighbour's group loses the point, the placeholder of an empty point
        // or an edge too: no branch on the colour.
        addLibs<Undo>(chain_[std::size_t(q)], -1);
        friends[n] = q;
        n += v == colour;
    }
    put<Undo>(colour_[std::size_t(p)], colour);
    if (n == 0) {
        const int32_t made = newChain<Undo>();
        Chain& chain = chains_[std::size_t(made)];
        put<Undo>(chain.libs, empties);
        put<Undo>(chain.stones, 1);
        put<Undo>(chain.first, p);
        put<Undo>(next_[std::size_t(p)], p);
        put<Undo>(prev_[std::size_t(p)], p);
        put<Undo>(chain_[std::size_t(p)], made);
        return;
    }
    int32_t joined = chain_[std::size_t(friends[0])];
    for (int i = 1; i < n; ++i) {
        const int32_t c = chain_[std::size_t(friends[i])];  // read again: a merge may have moved it
        if (c != joined) joined = merge<Undo>(joined, c);
    }
    Chain& chain = chains_[std::size_t(joined)];
    put<Undo>(chain.libs, chain.libs + empties);
    put<Undo>(chain.stones, chain.stones + 1);
    const int32_t after = next_[std::size_t(chain.first)];
    put<Undo>(next_[std::size_t(chain.first)], p);
    put<Undo>(prev_[std::size_t(p)], chain.first);
    put<Undo>(next_[std::size_t(p)], after);
    put<Undo>(prev_[std::size_t(after)], p);
    put<Undo>(chain_[std::size_t(p)], joined);
}

template <bool Undo>
int32_t Groups::merge(int32_t a, int32_t b) {
    if (chains_[std::size_t(a)].stones < chains_[std::size_t(b)].stones) std::swap(a, b);
    Chain& big = chains_[std::size_t(a)];
    const Chain& small = chains_[std::size_t(b)];
    int32_t s = small.first;
    do {
        put<Undo>(chain_[std::size_t(s)], a);
        s = next_[std::size_t(s)];
    } while (s != small.first);
    // Splice the rings: big.first -> small.first ... -> the stone after big.first.
    const int32_t bigNext = next_[std::size_t(big.first)];
    const int32_t smallPrev = prev_[std::size_t(small.first)];
    put<Undo>(next_[std::size_t(big.first)], small.first);
    put<Undo>(prev_[std::size_t(small.first)], big.first);
    put<Undo>(next_[std::size_t(smallPrev)], bigNext);
    put<Undo>(prev_[std::size_t(bigNext)], smallPrev);
    put<Undo>(big.libs, big.libs + small.libs);
    put<Undo>(big.stones, big.stones + small.stones);
    freeChain<Undo>(b);
    return a;
}

template <bool Undo>
void Groups::removeStone(int p) {
    const int32_t colour = colour_[std::size_t(p)];
    const int32_t c = chain_[std::size_t(p)];
    int32_t empties = 0, friends = 0;
    for (const int q : {p - 1, p + 1, p - stride_, p + stride_}) {
        const int32_t v = colour_[std::size_t(q)];
        empties += v == EMPTY;
        friends += v == colour;
        addLibs<Undo>(chain_[std::size_t(q)], 1);
    }
    put<Undo>(chain_[std::size_t(p)], placeholder());
    put<Undo>(colour_[std::size_t(p)], EMPTY);
    Chain& chain = chains_[std::size_t(c)];
    if (chain.stones == 1) {
        freeChain<Undo>(c);
        return;
    }
    put<Undo>(chain.libs, chain.libs - empties);
    put<Undo>(chain.stones, chain.stones - 1);
    unlink<Undo>(p, chain);
    if (friends < 2) return;
    const int ring[8] = {p - 1, p - 1 + stride_, p + stride_, p + 1 + stride_,
                         p + 1, p + 1 - stride_, p - stride_, p - 1 - stride_};
    unsigned mask = 0;
    for (int k = 0; k < 8; ++k) mask |= unsigned(colour_[std::size_t(ring[k])] == colour) << k;
    const unsigned starts = kRunStarts[mask];
    if (starts & (starts - 1)) split<Undo>(c, colour, starts, ring);
}

template <bool Undo>
void Groups::unlink(int32_t s, Chain& chain) {
    const int32_t after = next_[std::size_t(s)], before = prev_[std::size_t(s)];
    put<Undo>(next_[std::size_t(before)], after);
    put<Undo>(prev_[std::size_t(after)], before);
    if (chain.first == s) put<Undo>(chain.first, after);
}

template <bool Undo>
void Groups::split(int32_t c, int32_t colour, unsigned starts, const int* ring) {
    if (stamp_ >= 0xFFFFFFF0u) {  // the stamps would wrap round: none may match an old one
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 0;
    }
    const uint32_t base = stamp_ + 1;
    stamp_ += kSearches;
    // A search from a stone of each run round the point, taking a stone from each in
    // turn, until at most one of the parts they found may go on further: the parts
    // whose searches came to their end are groups of their own, the rest stays the
    // group it was. Searches that meet are one part.
    Search searches[kSearches] = {};
    int going[kSearches] = {};  // by part: its searches not at their end
    int n = 0;
    for (int k = 0; k < 4; ++k) {
        if (!(starts & (1u << k))) continue;
        searches[n] = Search{0, 1, 0, n};
        queue(n)[0] = ring[2 * k];
        stamps_[std::size_t(ring[2 * k])] = base + uint32_t(n);
        going[n] = 1;
        ++n;
    }
    int open = n;
    const int32_t* colours = colour_.data();
    uint32_t* stamps = stamps_.data();
    const int around[4] = {-1, 1, -stride_, stride_};
    while (open > 1) {
        for (int i = 0; i < n; ++i) {
            Search& search = searches[i];
            int head = search.head, tail = search.tail;
            if (head == tail) continue;
            int32_t* points = queue(i);
            const int s = points[head++];
            int32_t libs = 0;
            const int part = search.part;
            int met = part;
            for (const int d : around) {
                const int q = s + d;
                const int32_t v = colours[q];
                libs += v == EMPTY;
                const uint32_t stamp = stamps[q];
                const uint32_t by = stamp - base;
                const bool same = v == colour, seen = by < uint32_t(kSearches);
                // A new stone of the colour joins the search; without a branch, as
                // the colours around are a toss-up.
                const uint32_t fresh = uint32_t(same & !seen);
                stamps[q] = stamp + fresh * (base + uint32_t(i) - stamp);
                points[tail] = q;
                tail += int(fresh);
                const int meets = int(same & seen);
                const int other = searches[by & 3u].part;
                met = meets * other + (1 - meets) * met;
                if (__builtin_expect(met != part, 0)) {
                    // Two searches met: their parts are one.
                    for (int j = 0; j < n; ++j)
                        if (searches[j].part == met) searches[j].part = part;
                    open -= going[met] > 0 && going[part] > 0;
                    going[part] += going[met];
                    going[met] = 0;
                    met = part;
                }
            }
            search.head = head;
            search.tail = tail;
            search.libs += libs;
            if (head == tail && --going[part] == 0) --open;
        }
    }
    // The part that stays: the one still open, else the largest.
    int stays = -1, most = -1;
    for (int i = 0; i < n; ++i) {
        if (going[i] > 0) {
            stays = i;
            break;
        }
        int stones = 0;
        for (int j = 0; j < n; ++j)
            if (searches[j].part == i) stones += searches[j].tail;
        if (stones > most) {
            most = stones;
            stays = i;
        }
    }
    for (int i = 0; i < n; ++i) {
        bool own = false;
        for (int j = 0; j < n; ++j) own = own || searches[j].part == i;
        if (own && i != stays) partOff<Undo>(c, searches, n, i);
    }
}

template <bool Undo>
void Groups::partOff(int32_t c, const Search* searches, int n, int part) {
    Chain& from = chains_[std::size_t(c)];
    const int32_t made = newChain<Undo>();
    Chain& chain = chains_[std::size_t(made)];
    int32_t libs = 0, stones = 0, first = -1, last = -1;
    for (int j = 0; j < n; ++j) {
        if (searches[j].part != part) continue;
        libs += searches[j].libs;
        const int32_t* points = queue(j);
        for (int k = 0; k < searches[j].tail; ++k) {
            const int32_t s = points[k];
            unlink<Undo>(s, from);
            put<Undo>(chain_[std::size_t(s)], made);
            if (first < 0) {
                first = s;
            } else {
                put<Undo>(next_[std::size_t(last)], s);
                put<Undo>(prev_[std::size_t(s)], last);
            }
            last = s;
            ++stones;
        }
    }
    put<Undo>(next_[std::size_t(last)], first);
    put<Undo>(prev_[std::size_t(first)], last);
    put<Undo>(chain.first, first);
    put<Undo>(chain.libs, libs);
    put<Undo>(chain.stones, stones);
    put<Undo>(from.libs, from.libs - libs);
    put<Undo>(from.stones, from.stones - stones);
}

template <bool Undo>
void Groups::capture(int32_t c) {
    Chain& chain = chains_[std::size_t(c)];
    const int32_t first = chain.first;
    int32_t& counter = colour_[std::size_t(first)] == BLACK ? capturedBlack_ : capturedWhite_;
    put<Undo>(counter, counter + chain.stones);
    int32_t s = first;
    do {
        put<Undo>(colour_[std::size_t(s)], EMPTY);
        put<Undo>(chain_[std::size_t(s)], placeholder());
        // The groups around gain the point; the group taken off gains it too, which
        // does no harm, as a group's counts are set anew when its number is used again.
        for (const int q : {s - 1, s + 1, s - stride_, s + stride_})
            addLibs<Undo>(chain_[std::size_t(q)], 1);
        s = next_[std::size_t(s)];
    } while (s != first);
    freeChain<Undo>(c);
}

template <bool Undo>
int32_t Groups::newChain() {
    put<Undo>(freeTop_, freeTop_ - 1);
    return free_[std::size_t(freeTop_)];
}

template <bool Undo>
void Groups::freeChain(int32_t c) {
    put<Undo>(free_[std::size_t(freeTop_)], c);
    put<Undo>(freeTop_, freeTop_ + 1);
}

template void Groups::addStone<false>(int p, int32_t colour);

void Groups::journal(int32_t& slot) { journal_.push_back(Undo{&slot, slot}); }

void Groups::undoTo(size_t mark) {
    while (journal_.size() > mark) {
        const Undo& u = journal_.back();
        *u.slot = u.before;
        journal_.pop_back();
    }
}

void Groups::forgetBefore(size_t mark) {
    journal_.erase(journal_.begin(),
                   journal_.begin() + std::ptrdiff_t(std::min(mark, journal_.size())));
}

void Groups::load(const Board& board, int size, const Captures& captures) {
    load(
        size, [&](int x, int y) { return boardGet(board, x, y); }, captures.black, captures.white);
}

void Groups::copyTo(Board& board, Captures& captures) const {
    copyTo(board);
    captures.black = capturedBlack_;
    captures.white = capturedWhite_;
}

void Groups::copyTo(Board& board) const {
    for (int x = 0; x < size_; ++x)
        for (int y = 0; y < size_; ++y) boardSet(board, x, y, at(x, y));
}

}  // namespace quib::board
