#include "pool.h"

#include <sys/mman.h>

#include <iterator>

namespace quib::tree::pool {

namespace {
bool hugePages_ = true;
bool largeTree_ = false;
std::size_t mapped_ = 0;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// A record from this size on makes a tree of more than a first chunk in each of the
// node and property arenas (a line of moves takes about five times its file).
constexpr std::size_t kLargeRecord = std::size_t(4) << 20;
// The first chunk of each arena, to be given huge pages when a large tree comes.
void* firstChunks_[16] = {};
std::size_t firstChunkCount_ = 0;
}  // namespace

void setHugePages(bool on) noexcept { hugePages_ = on; }
bool hugePages() noexcept { return hugePages_; }
std::size_t mappedBytes() noexcept { return mapped_; }

void expectRecordBytes(std::size_t bytes) noexcept {
    if (bytes < kLargeRecord || largeTree_ || !hugePages_) return;
    largeTree_ = true;
    for (std::size_t i = 0; i < firstChunkCount_; ++i)
        madvise(firstChunks_[i], kChunkAlign, MADV_HUGEPAGE);
}

// The alignment is mapped twice over and the parts before and after the aligned
// chunk are given back; only the pages touched later take memory. The chunk is
// mapped whole, whatever its cells leave over at its end, so that its huge pages
// cover it.
void* mapChunk(bool later) noexcept {
    const std::size_t length = 2 * kChunkAlign;
    void* area = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kChunkAlign - 1) & ~std::uintptr_t(kChunkAlign - 1);
    if (aligned > start) munmap(area, aligned - start);
    if (aligned + kChunkAlign < start + length)
        munmap(reinterpret_cast<void*>(aligned + kChunkAlign),
               start + length - (aligned + kChunkAlign));
    char* chunk = reinterpret_cast<char*>(aligned);
    if (hugePages_ && (later || largeTree_)) {
        madvise(chunk, kChunkAlign, MADV_HUGEPAGE);
    } else if (hugePages_) {
        madvise(chunk + kHugePage, kChunkAlign - kHugePage, MADV_HUGEPAGE);
    }
    if (!later && firstChunkCount_ < std::size(firstChunks_))
        firstChunks_[firstChunkCount_++] = chunk;
    mapped_ += kChunkAlign;
    return chunk;
}

}  // namespace quib::tree::pool
