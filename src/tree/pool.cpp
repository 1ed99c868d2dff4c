#include "pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

#include "node.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUIB_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIB_POOL_BYPASS 1
#endif
#endif

namespace quib::tree {

namespace {
constexpr std::size_t kFirstChunk = std::size_t(2) << 20;  // one huge page
[[maybe_unused]] constexpr std::size_t kLargestChunk = std::size_t(64) << 20;
}  // namespace

BlockPool::BlockPool(std::size_t blockSize)
    : blockSize_((std::max(blockSize, sizeof(FreeBlock)) + alignof(std::max_align_t) - 1) /
                 alignof(std::max_align_t) * alignof(std::max_align_t)),
      chunkSize_(kFirstChunk) {}

#ifdef QUIB_POOL_BYPASS

void* BlockPool::allocate() noexcept { return std::malloc(blockSize_); }
void BlockPool::release(void* block) noexcept { std::free(block); }
bool BlockPool::refill() noexcept { return true; }

#else

void* BlockPool::allocate() noexcept {
    if (free_ != nullptr) {
        FreeBlock* b = free_;
        free_ = b->next;
        return b;
    }
    if (std::size_t(end_ - next_) < blockSize_ && !refill()) return nullptr;
    void* b = next_;
    next_ += blockSize_;
    return b;
}

void BlockPool::release(void* block) noexcept {
    if (block == nullptr) return;
    auto* b = static_cast<FreeBlock*>(block);
    b->next = free_;
    free_ = b;
}

// A new chunk, each twice the last up to a limit, so that small records take little
// memory and large ones few chunks.
bool BlockPool::refill() noexcept {
    void* chunk =
        mmap(nullptr, chunkSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (chunk == MAP_FAILED) return false;
    madvise(chunk, chunkSize_, MADV_HUGEPAGE);
    next_ = static_cast<char*>(chunk);
    end_ = next_ + chunkSize_;
    chunkSize_ = std::min(chunkSize_ * 2, kLargestChunk);
    return true;
}

#endif

BlockPool& nodePool() {
    static BlockPool pool(sizeof(Node));
    return pool;
}

BlockPool& propertyPool() {
    static BlockPool pool(sizeof(Property));
    return pool;
}

// Nodes and properties come from their pools.
void* Node::operator new(std::size_t) {
    void* p = nodePool().allocate();
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* Node::operator new(std::size_t, const std::nothrow_t&) noexcept {
    return nodePool().allocate();
}
void Node::operator delete(void* p) noexcept { nodePool().release(p); }

void* Property::operator new(std::size_t) {
    void* p = propertyPool().allocate();
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* Property::operator new(std::size_t, const std::nothrow_t&) noexcept {
    return propertyPool().allocate();
}
void Property::operator delete(void* p) noexcept { propertyPool().release(p); }

}  // namespace quib::tree
