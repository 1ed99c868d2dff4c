// The memory of nodes and properties. A record of a million moves makes two million
// of them; taken one by one from the general allocator they cost more than reading
// the file. A pool hands out fixed-size blocks from large chunks (on huge pages where
// the system offers them) and keeps freed blocks for reuse. Its memory is never given
// back to the system: a tree freed makes room for the next file's.
//
// Under AddressSanitizer the pools pass every block to the general allocator, so that
// leaks and uses after free of nodes are still found.
#pragma once

#include <cstddef>

namespace quib::tree {

class BlockPool {
public:
    explicit BlockPool(std::size_t blockSize);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block, or none when memory ran out.
    void* allocate() noexcept;
    void release(void* block) noexcept;

private:
    bool refill() noexcept;

    struct FreeBlock {
        FreeBlock* next;
    };
    std::size_t blockSize_;
    std::size_t chunkSize_;
    FreeBlock* free_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

BlockPool& nodePool();
BlockPool& propertyPool();

}  // namespace quib::tree
