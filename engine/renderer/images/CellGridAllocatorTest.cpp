#include "engine/renderer/images/CellGridAllocator.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2::renderer {
namespace {

using Rect = CellGridAllocator::Rect;

TEST(CellGridAllocatorTest, PlacesWholeCellsRowsFirstForWideAndColumnsFirstForTall) {
    CellGridAllocator grid(2048, 2048, 16);
    EXPECT_EQ(grid.columns(), 128u);
    EXPECT_EQ(grid.rows(), 128u);
    EXPECT_EQ(grid.allocate({0, 0, 17, 17}), (Rect{0, 0, 17, 17}));
    EXPECT_EQ(grid.allocate({0, 0, 17, 17}), (Rect{32, 0, 17, 17}));
    EXPECT_EQ(grid.usedCells(), 8u);
    // Tall: column 0 has room below the first block, so it goes there rather than to the right.
    EXPECT_EQ(grid.allocate({0, 0, 1, 40}), (Rect{0, 32, 1, 40}));
    // Wide and one cell high: the first row with a free run long enough.
    EXPECT_EQ(grid.allocate({0, 0, 2048, 16}), (Rect{0, 80, 2048, 16}));
    EXPECT_EQ(grid.allocate({0, 0, 2049, 1}), Rect{});
    EXPECT_EQ(grid.allocate({0, 0, 1, 2049}), Rect{});
}

TEST(CellGridAllocatorTest, FreeingEverythingRestoresTheCounts) {
    CellGridAllocator grid(4096, 2048, 16);
    EXPECT_EQ(grid.columns(), 256u);
    EXPECT_EQ(grid.rows(), 128u);
    std::vector<Rect> placed;
    for (const Rect& r : {Rect{0, 0, 100, 30}, Rect{0, 0, 5, 300}, Rect{0, 0, 4096, 17}, Rect{0, 0, 33, 33}})
        placed.push_back(grid.allocate(r));
    for (const Rect& r : placed)
        ASSERT_NE(r.width, 0u);
    for (const Rect& r : placed)
        EXPECT_TRUE(grid.free(r));
    EXPECT_EQ(grid.usedCells(), 0u);
    for (std::uint32_t c = 0; c < grid.columns(); ++c)
        ASSERT_EQ(grid.columnFree(c), 128) << c;
    for (std::uint32_t r = 0; r < grid.rows(); ++r)
        ASSERT_EQ(grid.rowFree(r), 256) << r;
    // The whole area is one block again.
    EXPECT_EQ(grid.allocate({0, 0, 4096, 2048}), (Rect{0, 0, 4096, 2048}));
}

TEST(CellGridAllocatorTest, AFullAreaRefusesUntilSomethingIsFreed) {
    CellGridAllocator grid(64, 64, 16);
    std::vector<Rect> placed;
    for (int i = 0; i < 16; ++i)
        placed.push_back(grid.allocate({0, 0, 16, 16}));
    EXPECT_EQ(grid.allocate({0, 0, 1, 1}), Rect{});
    grid.free(placed[5]);
    EXPECT_EQ(grid.allocate({0, 0, 10, 10}), (Rect{16, 16, 10, 10}));
}

} // namespace
} // namespace F2::renderer
