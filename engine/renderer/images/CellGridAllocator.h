#pragma once

#include <cstdint>
#include <vector>

namespace F2::renderer {

// Hands out rectangles of whole square cells of an area and takes them back. Releasable atlas pages and the
// canvas's render-target pool use it. Single-threaded.
class CellGridAllocator {
public:
    struct Rect {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;

        bool operator==(const Rect&) const = default;
    };

    CellGridAllocator() = default;
    CellGridAllocator(std::uint32_t width, std::uint32_t height, std::uint32_t cell) {
        init(width, height, cell);
    }

    // `cell` is a power of two; every cell starts free.
    void init(std::uint32_t width, std::uint32_t height, std::uint32_t cell);
    // Only the request's width and height count. The block placed at cell boundaries with the asked size, or
    // all zeros when nothing fits.
    Rect allocate(const Rect& request);
    // Gives back a rectangle that allocate returned; always true.
    bool free(const Rect& rect);

    std::uint32_t columns() const { return m_columns; }
    std::uint32_t rows() const { return m_rows; }
    std::uint32_t usedCells() const { return m_usedCells; }
    std::int32_t columnFree(std::uint32_t column) const { return m_columnFree[column]; }
    std::int32_t rowFree(std::uint32_t row) const { return m_rowFree[row]; }
    std::size_t columnCountsSize() const { return m_columnFree.size(); }
    std::size_t rowCountsSize() const { return m_rowFree.size(); }

private:
    static constexpr std::int32_t kUsed = static_cast<std::int32_t>(0xBACCABAFu);

    // Cells outside the grid read as occupied.
    bool cellFree(std::uint32_t column, std::uint32_t row) const {
        return column < m_columns && row < m_rows && m_grid[row * m_columns + column] == 0;
    }
    bool blockFree(std::uint32_t column, std::uint32_t row, std::uint32_t across, std::uint32_t down) const;
    Rect take(std::uint32_t column, std::uint32_t row, std::uint32_t across, std::uint32_t down,
              const Rect& request);

    std::uint32_t m_width = 0;
    std::uint32_t m_widthLog2 = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_heightLog2 = 0;
    std::uint32_t m_cell = 1;
    std::uint32_t m_shift = 0;
    std::uint32_t m_columns = 0;
    std::uint32_t m_rows = 0;
    std::uint32_t m_usedCells = 0;
    std::vector<std::int32_t> m_grid; // row-major
    std::vector<std::int32_t> m_columnFree;
    std::vector<std::int32_t> m_rowFree;
};

} // namespace F2::renderer
