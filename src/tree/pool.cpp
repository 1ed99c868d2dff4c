#include "pool.h"

#include <sys/mman.h>

namespace quib::tree::pool {

namespace {
bool hugePages_ = false;
std::size_t mapped_ = 0;
}  // namespace

void setHugePages(bool on) noexcept { hugePages_ = on; }
bool hugePages() noexcept { return hugePages_; }
std::size_t mappedBytes() noexcept { return mapped_; }

// Twice the size is mapped and the parts before and after an aligned chunk are given
// back; only the pages touched later take memory.
void* mapChunk() noexcept {
    const std::size_t size = kChunkBytes;
    void* area =
        mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + size - 1) & ~std::uintptr_t(size - 1);
    if (aligned > start) munmap(area, aligned - start);
    if (aligned + size < start + 2 * size)
        munmap(reinterpret_cast<void*>(aligned + size), start + 2 * size - (aligned + size));
    void* chunk = reinterpret_cast<void*>(aligned);
    if (hugePages_) madvise(chunk, size, MADV_HUGEPAGE);
    mapped_ += size;
    return chunk;
}

}  // namespace quib::tree::pool
