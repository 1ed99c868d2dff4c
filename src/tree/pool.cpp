#include "pool.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <thread>

namespace quib::tree::pool {

namespace {

bool hugePages_ = true;
bool largeTree_ = false;
std::size_t mapped_ = 0;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// A record from this size on may make a tree past the arenas' first chunks (a line
// of moves takes about five times its file).
constexpr std::size_t kLargeRecord = std::size_t(4) << 20;
// The first chunk of each arena, to be given huge pages when a large tree comes.
void* firstChunks_[16] = {};
std::size_t firstChunkCount_ = 0;

// A range of chunks at a multiple of kChunkAlign: the alignment is mapped over and
// the parts before and after the aligned range are given back.
char* mapAligned(std::size_t chunks, int protection, int flags) noexcept {
    const std::size_t bytes = chunks * kChunkAlign, length = bytes + kChunkAlign;
    void* area = mmap(nullptr, length, protection, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kChunkAlign - 1) & ~std::uintptr_t(kChunkAlign - 1);
    if (aligned > start) munmap(area, aligned - start);
    if (aligned + bytes < start + length)
        munmap(reinterpret_cast<void*>(aligned + bytes), start + length - (aligned + bytes));
    return reinterpret_cast<char*>(aligned);
}

// A fresh chunk, mapped whole, whatever its cells leave over at its end, so that its
// huge pages cover it.
char* mapAligned() noexcept { return mapAligned(1, PROT_READ | PROT_WRITE, 0); }

// A fresh chunk at its place in a reserved range, mapped over the range.
char* mapAt(char* at) noexcept {
    void* chunk = mmap(at, kChunkAlign, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    return chunk != MAP_FAILED ? at : nullptr;
}

// Chunks made ready ahead of need while a large tree is read. Most of the time of
// a large tree's first read goes to the kernel clearing its fresh pages, which it
// does at each first touch; a thread of its own touches the next chunks while the
// reader fills the last, so that the clearing runs beside the reading. It keeps
// two chunks ready, and makes another each time one is taken. Made once and never
// freed: the thread waits on it until the process ends.
class Stock {
public:
    static constexpr std::size_t kReady = 2;

    // A ready chunk, or none when none is ready yet.
    char* take() noexcept {
        std::lock_guard<std::mutex> hold(lock_);
        if (count_ == 0) return nullptr;
        char* chunk = ready_[--count_];
        wanted_.notify_one();
        return chunk;
    }

    std::size_t ready() noexcept {
        std::lock_guard<std::mutex> hold(lock_);
        return count_;
    }

    void fill(bool huge) noexcept {
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(lock_);
                wanted_.wait(hold, [this] { return count_ < kReady; });
            }
            char* chunk = mapAligned();
            if (chunk == nullptr) return;  // out of memory: chunks are mapped as needed
            if (huge) madvise(chunk, kChunkAlign, MADV_HUGEPAGE);
            // No other thread sees the chunk before it is in the stock.
            for (std::size_t at = 0; at < kChunkAlign; at += 4096)
                reinterpret_cast<volatile char*>(chunk)[at] = 0;
            std::lock_guard<std::mutex> hold(lock_);
            ready_[count_++] = chunk;
        }
    }

private:
    std::mutex lock_;
    std::condition_variable wanted_;
    char* ready_[kReady] = {};
    std::size_t count_ = 0;
};

Stock* stock_ = nullptr;
bool stockStarted_ = false;

// The filler thread takes no signal: they are all the main thread's.
void startStock() noexcept {
    try {
        auto* stock = new Stock;
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        try {
            std::thread([stock, huge = hugePages_] { stock->fill(huge); }).detach();
            stock_ = stock;
        } catch (...) {
            delete stock;
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    } catch (...) {
        // Without a thread the chunks are made as they are needed.
    }
}

// The texts of a record (comments, names, kept properties) are the general
// allocator's. For a large record its heap grows at once by about the record's
// size, in huge pages, instead of a page at a time as the texts come (a fault for
// every 4 KB); what a freed record gives back stays for the next, and frees go
// straight to the heap's bins: the allocator's fast bins, merged again and again
// while a tree of many texts is freed, took half of that free. Measured on a
// 100,000-node review tree: the whole process about 5 ms faster, no change on a
// line of moves.
void prepareHeap(std::size_t bytes) noexcept {
    mallopt(M_MXFAST, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    if (!hugePages_) return;
    // One block of the heap, not a mapping of its own, given back at once: the
    // heap keeps it as its top.
    constexpr std::size_t kMaxGrowth = std::size_t(32) << 20;
    constexpr int kMmapThreshold = 128 << 10;
    const std::size_t growth = std::min(bytes, kMaxGrowth - kHugePage);
    auto* const from = static_cast<char*>(sbrk(0));
    mallopt(M_MMAP_THRESHOLD, int(kMaxGrowth));
    void* volatile block = std::malloc(growth);
    std::free(block);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    auto* const to = static_cast<char*>(sbrk(0));
    // Asked after the block was made, so that the pages it touched stay small.
    const std::uintptr_t start =
        (reinterpret_cast<std::uintptr_t>(from) + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (from != reinterpret_cast<char*>(-1) && reinterpret_cast<std::uintptr_t>(to) > start &&
        std::size_t(to - from) <= growth + kMaxGrowth)
        madvise(reinterpret_cast<void*>(start), reinterpret_cast<std::uintptr_t>(to) - start,
                MADV_HUGEPAGE);
}

}  // namespace

void setHugePages(bool on) noexcept { hugePages_ = on; }
bool hugePages() noexcept { return hugePages_; }
std::size_t mappedBytes() noexcept { return mapped_; }
std::size_t readyChunks() noexcept { return stock_ != nullptr ? stock_->ready() : 0; }

void expectRecordBytes(std::size_t bytes) noexcept {
    if (!kCompactTree || bytes < kLargeRecord || largeTree_) return;
    largeTree_ = true;
    prepareHeap(bytes);
    if (hugePages_)
        for (std::size_t i = 0; i < firstChunkCount_; ++i)
            madvise(firstChunks_[i], kChunkAlign, MADV_HUGEPAGE);
}

namespace {

// A ready chunk, if any. A large record whose tree outgrows an arena's first chunk
// goes on growing: from then on the next chunks are made ready ahead.
char* readyChunk(bool later) noexcept {
    if (later && largeTree_ && !stockStarted_) {
        stockStarted_ = true;
        startStock();
    }
    return stock_ != nullptr ? stock_->take() : nullptr;
}

void adviseChunk(char* chunk, bool later) noexcept {
    if (hugePages_ && (later || largeTree_)) {
        madvise(chunk, kChunkAlign, MADV_HUGEPAGE);
    } else if (hugePages_) {
        madvise(chunk + kHugePage, kChunkAlign - kHugePage, MADV_HUGEPAGE);
    }
}

char* noteChunk(char* chunk, bool later) noexcept {
    if (!later && firstChunkCount_ < std::size(firstChunks_))
        firstChunks_[firstChunkCount_++] = chunk;
    mapped_ += kChunkAlign;
    return chunk;
}

}  // namespace

char* reserveChunks(std::size_t chunks) noexcept {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY) return nullptr;
    return mapAligned(chunks, PROT_NONE, MAP_NORESERVE);
}

// Only the pages touched later take memory.
void* mapChunk(char* at, bool later) noexcept {
    if (char* ready = readyChunk(later); ready != nullptr) {
        if (at == nullptr) return noteChunk(ready, later);
        // A ready chunk moves into its place with its pages.
        if (mremap(ready, kChunkAlign, kChunkAlign, MREMAP_MAYMOVE | MREMAP_FIXED, at) !=
            MAP_FAILED)
            return noteChunk(at, later);
        munmap(ready, kChunkAlign);
    }
    char* chunk = at != nullptr ? mapAt(at) : mapAligned();
    if (chunk == nullptr) return nullptr;
    adviseChunk(chunk, later);
    return noteChunk(chunk, later);
}

}  // namespace quib::tree::pool
