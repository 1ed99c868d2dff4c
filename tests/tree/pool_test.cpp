// The arenas of the tree's memory and the 32-bit links into them: cells numbered from
// 1 across chunks, addresses that give back their number, and reuse of released
// cells before any new memory is taken.
#include "tree/pool.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "tree/node.h"

namespace quib::tree {
namespace {

// An arena of its own, so that the tree's arenas are not touched: 16384 cells a chunk.
using TestArena = pool::Arena<256>;

TEST(Arena, CellsAcrossChunksKeepTheirNumbersAndContents) {
    // Fresh each time the test runs, so that a repeated run maps its chunks again.
    TestArena& testArena = *new TestArena{};
    constexpr int kCells = 3 * int(TestArena::kPerChunk) + 5;
    const std::size_t mappedBefore = pool::mappedBytes();
    std::vector<uint32_t> cells;
    std::set<char*> addresses;
    for (int i = 0; i < kCells; ++i) {
        const uint32_t c = testArena.allocate();
        ASSERT_NE(c, 0u);
        cells.push_back(c);
        char* at = testArena.at(c);
        addresses.insert(at);
        EXPECT_EQ(TestArena::indexOf(at), c);
        EXPECT_EQ(TestArena::indexOf(at + 255), c);  // any byte of the cell
        std::memcpy(at, &i, sizeof i);
        std::memset(at + sizeof i, 0x5A, 256 - sizeof i);
    }
    EXPECT_EQ(addresses.size(), std::size_t(kCells));
    EXPECT_EQ(std::set<uint32_t>(cells.begin(), cells.end()).size(), std::size_t(kCells));
    EXPECT_EQ(pool::mappedBytes() - mappedBefore, 4 * TestArena::kChunkBytes);
    EXPECT_EQ(testArena.live(), std::size_t(kCells));
    for (int i = 0; i < kCells; ++i) {
        int stored;
        std::memcpy(&stored, testArena.at(cells[std::size_t(i)]), sizeof stored);
        ASSERT_EQ(stored, i);
        ASSERT_EQ(testArena.at(cells[std::size_t(i)])[255], 0x5A);
    }

    // Released cells come back before new ones, the last released first.
    const uint32_t a = cells[10], b = cells[TestArena::kPerChunk + 7];
    testArena.release(a);
    testArena.release(b);
    EXPECT_EQ(testArena.live(), std::size_t(kCells - 2));
    EXPECT_EQ(testArena.allocate(), b);
    EXPECT_EQ(testArena.allocate(), a);

    // With every cell released, as many cells again are the same cells, in the
    // chunks the arena has already.
    for (uint32_t c : cells) testArena.release(c);
    EXPECT_EQ(testArena.live(), 0u);
    const std::size_t mapped = pool::mappedBytes();
    std::vector<uint32_t> again;
    for (int i = 0; i < kCells; ++i) again.push_back(testArena.allocate());
    EXPECT_EQ(again.front(), cells.back());
    EXPECT_EQ(std::set<uint32_t>(again.begin(), again.end()),
              std::set<uint32_t>(cells.begin(), cells.end()));
    EXPECT_EQ(pool::mappedBytes(), mapped);
    for (uint32_t c : again) testArena.release(c);
    delete &testArena;
}

// An arena's chunks lie one after the other in the range it reserves; where the
// address space is limited, so that a range would count against the limit, they lie
// anywhere and a table finds them. Either way cells keep their numbers, their bytes
// and the order of reuse.
TEST(Arena, ChunksLieInARangeOrWhereverTheAddressSpaceLimitLeavesThem) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    if (old.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "the address space is limited already";
    constexpr int kCells = 2 * int(TestArena::kPerChunk) + 3;
    auto check = [](TestArena& arena) {
        std::vector<uint32_t> cells;
        for (int i = 0; i < kCells; ++i) {
            const uint32_t c = arena.allocate();
            ASSERT_NE(c, 0u);
            ASSERT_EQ(TestArena::indexOf(arena.at(c) + 100), c);
            std::memcpy(arena.at(c), &i, sizeof i);
            cells.push_back(c);
        }
        for (int i = 0; i < kCells; ++i) {
            int stored;
            std::memcpy(&stored, arena.at(cells[std::size_t(i)]), sizeof stored);
            ASSERT_EQ(stored, i);
        }
        arena.release(cells[5]);
        arena.release(cells.back());
        EXPECT_EQ(arena.allocate(), cells.back());
        EXPECT_EQ(arena.allocate(), cells[5]);
        for (uint32_t c : cells) arena.release(c);
        EXPECT_EQ(arena.live(), 0u);
    };
    TestArena& ranged = *new TestArena{};
    check(ranged);
    EXPECT_TRUE(ranged.ranged());
    EXPECT_EQ(ranged.at(TestArena::kNumbersPerChunk + 1) - ranged.at(1),
              std::ptrdiff_t(pool::kChunkAlign));

    // A limit far above what the process takes, which is enough to tell.
    rlimit limited = old;
    limited.rlim_cur = rlim_t(1) << 46;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    TestArena& anywhere = *new TestArena{};
    const uint32_t first = anywhere.allocate();  // the first chunk, mapped under the limit
    ASSERT_EQ(setrlimit(RLIMIT_AS, &old), 0);
    EXPECT_FALSE(anywhere.ranged());
    anywhere.release(first);
    check(anywhere);
    delete &ranged;
    delete &anywhere;
}

// Once a large record's tree outgrows a first chunk, chunks are cleared ahead by a
// thread of their own: those an arena takes are fresh, zeroed, aligned and its own.
TEST(Arena, ChunksClearedAheadAreFreshAndTheArenasOwn) {
    if (!kCompactTree) GTEST_SKIP() << "the tree is on the heap in this build";
    using Ahead = pool::Arena<128>;
    // An arena of this test's own, fresh each time it runs (its chunks stay mapped).
    Ahead& ahead = *new Ahead{};
    pool::expectRecordBytes(std::size_t(64) << 20);
    std::vector<uint32_t> cells;
    auto fillChunk = [&] {
        const std::size_t before = cells.size();
        while (cells.size() == before || cells.back() % Ahead::kNumbersPerChunk != 1) {
            const uint32_t c = ahead.allocate();
            ASSERT_NE(c, 0u);
            const char* at = ahead.at(c);
            ASSERT_EQ(Ahead::indexOf(at), c);
            for (std::size_t i = 0; i < 128; ++i) ASSERT_EQ(at[i], 0) << c;
            std::memset(ahead.at(c), 0x77, 128);
            cells.push_back(c);
        }
    };
    // The first cell of the second chunk starts the thread.
    fillChunk();
    fillChunk();
    for (int wait = 0; wait < 2000 && pool::readyChunks() < 2; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(pool::readyChunks(), 2u);
    const std::size_t mapped = pool::mappedBytes();
    fillChunk();  // into a chunk made ready
    EXPECT_EQ(pool::mappedBytes(), mapped + pool::kChunkAlign);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ahead.at(cells.back())) % pool::kChunkAlign, 128u);
    for (int i = 0; i < 4; ++i) fillChunk();
    EXPECT_EQ(std::set<uint32_t>(cells.begin(), cells.end()).size(), cells.size());
    for (uint32_t c : cells) ASSERT_EQ(ahead.at(c)[127], 0x77);
    for (uint32_t c : cells) ahead.release(c);
    delete &ahead;
}

// The links read, compare and assign like pointers.
TEST(Ref, ReadsComparesAndAssignsLikeAPointer) {
    NodeCounter counter;
    Node* a = newnode(counter);
    Node* b = newnode(counter);
    Ref<Node> link;
    EXPECT_EQ(link, nullptr);
    EXPECT_FALSE(link);
    EXPECT_EQ(link.get(), nullptr);
    link = a;
    EXPECT_TRUE(link);
    EXPECT_EQ(link, a);
    EXPECT_NE(link, b);
    EXPECT_EQ(link->number, a->number);
    EXPECT_EQ(&*link, a);
    const Node* constant = a;
    EXPECT_TRUE(link == constant);
    Ref<Node> other(b);
    EXPECT_NE(link, other);
    other = link;
    EXPECT_EQ(link, other);
    Node* plain = link;
    EXPECT_EQ(plain, a);
    Node* picked = link != nullptr ? link : b;  // a link and a pointer in one expression
    EXPECT_EQ(picked, a);
    link = nullptr;
    EXPECT_EQ(link, nullptr);
    // Links set through the nodes themselves.
    a->firstChild = b;
    b->parent = a;
    EXPECT_EQ(a->firstChild->parent, a);
    EXPECT_EQ(b->parent->firstChild->number, b->number);
    freeNode(a);
    freeNode(b);
}

}  // namespace
}  // namespace quib::tree
