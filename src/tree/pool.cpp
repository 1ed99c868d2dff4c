#include "pool.h"

#include <sys/mman.h>

namespace quib::tree::pool {

namespace {
bool hugePages_ = true;
std::size_t mapped_ = 0;
}  // namespace

void setHugePages(bool on) noexcept { hugePages_ = on; }
bool hugePages() noexcept { return hugePages_; }
std::size_t mappedBytes() noexcept { return mapped_; }

// The size and the alignment are mapped and the parts before and after the aligned
// chunk are given back; only the pages touched later take memory.
void* mapChunk(std::size_t size, bool later) noexcept {
    const std::size_t length = size + kChunkAlign;
    void* area = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kChunkAlign - 1) & ~std::uintptr_t(kChunkAlign - 1);
    if (aligned > start) munmap(area, aligned - start);
    if (aligned + size < start + length)
        munmap(reinterpret_cast<void*>(aligned + size), start + length - (aligned + size));
    void* chunk = reinterpret_cast<void*>(aligned);
    if (hugePages_ && later) madvise(chunk, size, MADV_HUGEPAGE);
    mapped_ += size;
    return chunk;
}

}  // namespace quib::tree::pool
