#include "engine/renderer/canvas/Arena.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace F2::renderer::canvas {
namespace {

TEST(ArenaTest, AlignsEveryRequest) {
    Arena arena;
    for (std::size_t alignment : {1u, 2u, 8u, 64u, 4096u}) {
        arena.allocate(3, 1);
        const auto address = reinterpret_cast<std::uintptr_t>(arena.allocate(24, alignment));
        EXPECT_EQ(address % alignment, 0u) << alignment;
    }
}

TEST(ArenaTest, RefusesWhatNoBlockCanHold) {
    Arena arena;
    EXPECT_EQ(arena.allocate(Arena::blockSize - 15, 16), nullptr);
    EXPECT_EQ(arena.allocate(Arena::blockSize + 1, 1), nullptr);
    EXPECT_NE(arena.allocate(Arena::blockSize - 16, 16), nullptr);
}

TEST(ArenaTest, MovesToNewBlocksAndRewindsToTheFirst) {
    Arena arena;
    void* first = arena.allocate(1024, 16);
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(arena.allocate(Arena::blockSize / 2, 16), nullptr);
    const std::size_t blocks = arena.blockCount();
    EXPECT_GE(blocks, 3u);
    arena.rewind();
    EXPECT_EQ(arena.allocate(1024, 16), first);
    for (int i = 0; i < 5; ++i)
        arena.allocate(Arena::blockSize / 2, 16);
    EXPECT_EQ(arena.blockCount(), blocks);
}

} // namespace
} // namespace F2::renderer::canvas
