// The memory of the tree. A record of a million moves makes a million nodes (each
// holding its move, node.h) and the properties of the other nodes; taken one by one
// from the general allocator with 64-bit links they cost more than reading the file,
// and most of that time goes to the kernel clearing fresh pages. So nodes, properties
// and the values of properties live in arenas of fixed-size cells, and the tree links
// them with 32-bit cell numbers (Ref), 0 being none. An arena maps chunks of 4 MB,
// each at an address that is a multiple of 4 MB, so the chunk of a cell, and from it
// the cell's number, follows from the cell's address. The chunks of an arena lie one
// after the other in a range of addresses that the arena reserves at its first chunk
// (it takes no memory until used), so that a cell's address follows from its number
// by arithmetic alone. Where the process's address space is limited, a range would
// count against the limit: the chunks then lie anywhere, and a table gives the
// address of each. Freed cells are kept for reuse; the memory is never given back to
// the system: a tree freed makes room for the next file's.
//
// Under AddressSanitizer the tree is made of plain heap blocks linked by plain
// pointers instead, so that leaks, double frees and uses after free of nodes and
// properties are still found. The arenas themselves are built (and tested) there too.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#define QUIB_TREE_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIB_TREE_ON_HEAP 1
#endif
#endif

namespace quib::tree {

#ifdef QUIB_TREE_ON_HEAP
inline constexpr bool kCompactTree = false;
#else
inline constexpr bool kCompactTree = true;
#endif

namespace pool {

constexpr std::size_t kChunkAlign = std::size_t(4) << 20;
// The largest range an arena reserves, 64 GB: all that the 32-bit numbers reach for
// nodes and properties, and far more than a record of the largest size fills with
// cells of any size.
constexpr uint32_t kMaxRanged = 16384;

// A range of addresses for so many chunks, at a multiple of kChunkAlign, that takes
// no memory; none where the address space is limited or the system refuses it.
char* reserveChunks(std::size_t chunks) noexcept;
// A fresh zeroed chunk of kChunkAlign bytes, at the address given (a multiple of
// kChunkAlign in a reserved range) or, given none, at any multiple of kChunkAlign;
// none when memory ran out. A later chunk of an arena (never its first) asks for
// huge pages when they are on; the first asks for them only in its second half,
// which a small record never reaches, unless a large tree is expected.
void* mapChunk(char* at, bool later) noexcept;
// Whether chunks ask the system for huge pages (MADV_HUGEPAGE). On by default:
// measured on a million-move line, the first load in a process took a third less
// time with them (a fault for every 2 MB, not for every 4 KB). A small record takes
// small pages only, so that it does not take a 2 MB page in each arena.
void setHugePages(bool on) noexcept;
bool hugePages() noexcept;
// A record of about so many bytes is about to be read: when it is large enough to
// fill the arenas' first chunks, those ask for huge pages from their start as well
// (the pages not touched yet take them); once its tree outgrows a first chunk, a
// thread keeps two chunks cleared ahead of need (see pool.cpp), at most 8 MB more
// than the tree takes. The general allocator, which holds the record's texts, is
// made ready for it as well (see pool.cpp).
void expectRecordBytes(std::size_t bytes) noexcept;
// Chunks cleared ahead and not taken yet (none until a large tree has outgrown a
// first chunk).
std::size_t readyChunks() noexcept;
// The bytes of every chunk mapped so far, by all arenas.
std::size_t mappedBytes() noexcept;

// Cells of Size bytes numbered from 1; cell 0 of every chunk holds the chunk's
// number, so 0 is never a cell. Cells handed out are raw memory: the caller
// constructs its object there and destroys it before release. Released cells are
// reused first, the last released first.
template <std::size_t Size>
class Arena {
    static_assert(Size >= sizeof(uint32_t));

public:
    // A chunk fills kChunkAlign, so that it is all huge pages when it has them; the
    // cells of chunk c are numbered from c * kNumbersPerChunk, a power of two, so
    // that a number splits into its chunk and its place by a shift and a mask (the
    // numbers past a chunk's last cell are never used).
    static constexpr uint32_t kPerChunk = uint32_t(kChunkAlign / Size);
    static constexpr uint32_t kNumbersPerChunk = std::bit_ceil(kPerChunk);
    static constexpr std::size_t kChunkBytes = std::size_t(kPerChunk) * Size;
    // So many chunks that every cell number fits in 32 bits.
    static constexpr uint32_t kMaxChunks = uint32_t((uint64_t(1) << 32) / kNumbersPerChunk - 1);
    // The chunks that the table of their addresses holds: as many as a range, so
    // that the arena of a large cell (whose numbers reach far more chunks than any
    // record fills) does not make the program's data megabytes larger.
    static constexpr uint32_t kTableChunks = std::min(kMaxChunks, kMaxRanged);

    // A cell's number, or 0 when memory ran out.
    uint32_t allocate() noexcept {
        uint32_t i = free_;
        if (i != 0) {
            std::memcpy(&free_, at(i), sizeof free_);
        } else {
            if (next_ == end_ && !grow()) return 0;
            i = next_++;
        }
        ++live_;
        return i;
    }

    void release(uint32_t i) noexcept { ranged() ? releaseIn<true>(i) : releaseIn<false>(i); }

    char* at(uint32_t i) const noexcept { return ranged() ? atIn<true>(i) : atIn<false>(i); }
    // at() and release() for a loop over many cells that has asked ranged() once.
    bool ranged() const noexcept { return base_ != nullptr; }
    template <bool Ranged>
    char* atIn(uint32_t i) const noexcept {
        const std::size_t place = std::size_t(i % kNumbersPerChunk) * Size;
        if constexpr (Ranged)
            return base_ + std::size_t(i / kNumbersPerChunk) * kChunkAlign + place;
        else
            return chunks_[i / kNumbersPerChunk] + place;
    }
    template <bool Ranged>
    void releaseIn(uint32_t i) noexcept {
        Released chain = takeReleased();
        release(chain, i, atIn<Ranged>(i));
        keepReleased(chain);
    }

    // For a loop that releases many cells: the chain of released cells and the count
    // of live ones, held in locals meanwhile (a store into a cell could be a change
    // of the arena's own fields for all the compiler knows, and so cost a reload of
    // both at every cell). release(chain, i, at) is release(i) for the cell at at.
    struct Released {
        uint32_t free;
        std::size_t live;
    };
    Released takeReleased() const noexcept { return {free_, live_}; }
    static void release(Released& chain, uint32_t i, void* at) noexcept {
        --chain.live;
        std::memcpy(at, &chain.free, sizeof chain.free);
        chain.free = i;
    }
    void keepReleased(Released chain) noexcept {
        free_ = chain.free;
        live_ = chain.live;
    }

    // The number of the cell at the address, which must be a cell of this arena.
    static uint32_t indexOf(const void* cell) noexcept {
        const auto address = reinterpret_cast<std::uintptr_t>(cell);
        const std::uintptr_t base = address & ~std::uintptr_t(kChunkAlign - 1);
        uint32_t chunk;
        std::memcpy(&chunk, reinterpret_cast<const void*>(base), sizeof chunk);
        return chunk * kNumbersPerChunk + uint32_t((address - base) / Size);
    }

    // Cells handed out and not released.
    std::size_t live() const noexcept { return live_; }

    // For a caller that fills many cells in a row: the fresh cells left in the chunk
    // being filled, from next up to end, handed out together; keepFresh(taken,
    // first unused) gives back those left over, before the arena is used again. None
    // while a released cell waits, so that released cells still go first.
    struct Fresh {
        uint32_t next = 0;
        uint32_t end = 0;
    };
    // Whether takeFresh would give any cell.
    bool hasFresh() const noexcept { return free_ == 0 && next_ != end_; }
    Fresh takeFresh() noexcept {
        if (free_ != 0) return {next_, next_};
        const Fresh fresh{next_, end_};
        live_ += end_ - next_;
        next_ = end_;
        return fresh;
    }
    void keepFresh(Fresh taken, uint32_t unused) noexcept {
        if (taken.end == taken.next) return;
        live_ -= taken.end - unused;
        next_ = unused;
    }

private:
    bool grow() noexcept {
        if (count_ == 0) base_ = reserveChunks(rangeChunks_);
        if (count_ == (ranged() ? rangeChunks_ : kTableChunks)) return false;
        char* at = ranged() ? base_ + std::size_t(count_) * kChunkAlign : nullptr;
        char* chunk = static_cast<char*>(mapChunk(at, count_ > 0));
        if (chunk == nullptr) {
            // The range may have lost that place: it is not tried again.
            if (ranged()) rangeChunks_ = count_;
            return false;
        }
        std::memcpy(chunk, &count_, sizeof count_);
        chunks_[count_] = chunk;
        next_ = count_ * kNumbersPerChunk + 1;
        end_ = count_ * kNumbersPerChunk + kPerChunk;
        ++count_;
        return true;
    }

    char* chunks_[kTableChunks] = {};
    char* base_ = nullptr;                 // the reserved range, or none: the table alone says
    uint32_t rangeChunks_ = kTableChunks;  // the range's room
    uint32_t count_ = 0;                   // chunks mapped
    uint32_t free_ = 0;  // chain of released cells, linked through their first bytes
    uint32_t next_ = 0;  // the next cell never handed out, up to end_
    uint32_t end_ = 0;
    std::size_t live_ = 0;
};

// One arena per cell size, shared by the types of that size.
template <std::size_t Size>
inline constinit Arena<Size> arena{};

}  // namespace pool

// A link to a T of the tree: a 32-bit cell number in the compact tree, a pointer on
// the heap. It reads and is assigned like a T*: n->firstChild->number,
// n->parent = other, Node* c = n->firstChild, n->nextSibling != nullptr. It holds
// only nodes and properties made with new (newnode, newProperty), never one on the
// stack or inside another object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* p) noexcept { *this = p; }
    Ref& operator=(T* p) noexcept {
        if constexpr (kCompactTree)
            cell_ = p != nullptr ? pool::Arena<sizeof(T)>::indexOf(p) : 0;
        else
            cell_ = p;
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        cell_ = {};
        return *this;
    }

    T* get() const noexcept {
        if constexpr (kCompactTree)
            return cell_ != 0 ? reinterpret_cast<T*>(pool::arena<sizeof(T)>.at(cell_)) : nullptr;
        else
            return cell_;
    }
    operator T*() const noexcept { return get(); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }

    // The cell number in the compact tree, the pointer on the heap: for the tree's
    // own loops over whole trees, which then need no address taken apart.
    using Cell = std::conditional_t<kCompactTree, uint32_t, T*>;
    Cell cell() const noexcept { return cell_; }
    static Ref ofCell(Cell cell) noexcept {
        Ref r;
        r.cell_ = cell;
        return r;
    }

    friend bool operator==(Ref a, Ref b) noexcept { return a.cell_ == b.cell_; }
    friend bool operator==(Ref a, T* b) noexcept { return a.get() == b; }
    friend bool operator==(Ref a, const T* b) noexcept { return a.get() == b; }
    friend bool operator==(Ref a, std::nullptr_t) noexcept { return a.cell_ == decltype(cell_){}; }

private:
    Cell cell_{};
};

}  // namespace quib::tree
