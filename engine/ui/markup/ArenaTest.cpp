#include "engine/ui/markup/ArenaNodeAllocator.h"
#include "engine/ui/markup/MonotonicArena.h"
#include "engine/ui/markup/SmallArena.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace F2;

namespace {

bool aligned(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer) % 8 == 0;
}

} // namespace

TEST(MonotonicArena, TwentyByteNodesFillTheInlineBlockBeforeTheHeap) {
    MonotonicArena arena;
    for (int i = 0; i < 170; ++i) {
        void* node = arena.allocate(20);
        ASSERT_TRUE(aligned(node));
        std::memset(node, 0xab, 20);
    }
    EXPECT_TRUE(arena.onInlineBlock());
    EXPECT_EQ(arena.heapBlockCount(), 0u);
    arena.allocate(20);
    EXPECT_FALSE(arena.onInlineBlock());
    EXPECT_EQ(arena.heapBlockCount(), 1u);
    EXPECT_EQ(arena.capacity(), 4096);

    // A large request gets a block of its own size (payload, size word and the aligning word).
    arena.allocate(5000);
    EXPECT_EQ(arena.capacity(), 5012);

    arena.release();
    EXPECT_TRUE(arena.onInlineBlock());
    EXPECT_EQ(arena.heapBlockCount(), 0u);
    const int before = arena.used();
    arena.allocate(10);
    EXPECT_EQ(arena.used() - before, 16) << "10 bytes take 16 with the size word";
}

TEST(MonotonicArena, ReallocateKeepsAnAllocationThatIsLargeEnough) {
    MonotonicArena arena;
    auto* first = static_cast<char*>(arena.allocate(10));
    std::memcpy(first, "0123456789ab", 12);
    EXPECT_EQ(arena.reallocate(first, 12), first);
    auto* grown = static_cast<char*>(arena.reallocate(first, 13));
    EXPECT_NE(grown, first);
    EXPECT_EQ(std::memcmp(grown, "0123456789ab", 12), 0);
    EXPECT_NE(arena.reallocate(nullptr, 4), nullptr);
}

TEST(ArenaNodeAllocator, AnOrderedSetLivesInOneArenaAndGoesAtOnce) {
    ArenaNodeAllocator nodes;
    EXPECT_EQ(nodes.arena(), nullptr);
    {
        std::set<int, std::greater<int>, ArenaStlAllocator<int>> ordered{ArenaStlAllocator<int>(nodes)};
        for (int i = 0; i < 500; ++i)
            ordered.insert(i % 250);
        EXPECT_EQ(ordered.size(), 250u);
        EXPECT_EQ(*ordered.begin(), 249);
        EXPECT_EQ(nodes.liveCount(), 250);
        ASSERT_NE(nodes.arena(), nullptr);
    }
    EXPECT_EQ(nodes.liveCount(), 0) << "freeing only counts";
    nodes.deallocate(nullptr);
    EXPECT_EQ(nodes.liveCount(), 0);
    nodes.destroy();
    EXPECT_EQ(nodes.arena(), nullptr);
}

TEST(SmallArena, ServesItsInlineBlockThenHeapBlocks) {
    SmallArena arena;
    for (int i = 0; i < 29; ++i)
        ASSERT_TRUE(aligned(arena.allocate(8)));
    EXPECT_TRUE(arena.onInlineBlock());
    EXPECT_EQ(arena.used(), 232);
    arena.allocate(4);
    EXPECT_FALSE(arena.onInlineBlock());
    EXPECT_EQ(arena.capacity(), 248);
    arena.allocate(1000);
    EXPECT_EQ(arena.capacity(), 1000);
    arena.release();
    EXPECT_TRUE(arena.onInlineBlock());
    EXPECT_EQ(arena.used(), 0);
}
