#include "engine/renderer/images/CellGridAllocator.h"

#include <bit>

namespace F2::renderer {
namespace {

std::uint32_t floorLog2(std::uint32_t value) {
    return value == 0 ? 0 : static_cast<std::uint32_t>(std::bit_width(value) - 1);
}

} // namespace

void CellGridAllocator::init(std::uint32_t width, std::uint32_t height, std::uint32_t cell) {
    m_width = width;
    m_widthLog2 = floorLog2(width);
    m_height = height;
    m_heightLog2 = floorLog2(height);
    m_cell = cell == 0 ? 1 : cell;
    m_shift = floorLog2(m_cell);
    m_columns = width / m_cell;
    m_rows = height / m_cell;
    m_usedCells = 0;
    m_grid.assign(static_cast<std::size_t>(m_columns) * m_rows, 0);
    m_columnFree.assign(m_columns, static_cast<std::int32_t>(m_rows));
    m_rowFree.assign(m_rows, static_cast<std::int32_t>(m_columns));
}

bool CellGridAllocator::blockFree(std::uint32_t column, std::uint32_t row, std::uint32_t across,
                                  std::uint32_t down) const {
    for (std::uint32_t r = 0; r < down; ++r)
        for (std::uint32_t c = 0; c < across; ++c)
            if (!cellFree(column + c, row + r))
                return false;
    return true;
}

CellGridAllocator::Rect CellGridAllocator::take(std::uint32_t column, std::uint32_t row, std::uint32_t across,
                                                std::uint32_t down, const Rect& request) {
    for (std::uint32_t r = 0; r < down; ++r)
        for (std::uint32_t c = 0; c < across; ++c)
            m_grid[(row + r) * m_columns + column + c] = kUsed;
    for (std::uint32_t c = 0; c < across; ++c)
        m_columnFree[column + c] -= static_cast<std::int32_t>(down);
    for (std::uint32_t r = 0; r < down; ++r)
        m_rowFree[row + r] -= static_cast<std::int32_t>(across);
    m_usedCells += across * down;
    return {column << m_shift, row << m_shift, request.width, request.height};
}

CellGridAllocator::Rect CellGridAllocator::allocate(const Rect& request) {
    const std::uint32_t w = request.width;
    const std::uint32_t h = request.height;
    if (w > m_width || h > m_height)
        return {};
    const std::uint32_t across = (w + m_cell - 1) >> m_shift;
    const std::uint32_t down = (h + m_cell - 1) >> m_shift;
    if (across > m_columns || down > m_rows)
        return {};

    if (w < h) {
        // Taller than wide: the first column with a free run of `down` cells, its topmost run only.
        for (std::uint32_t u = 0; u < m_columns; ++u) {
            if (m_columnFree[u] < static_cast<std::int32_t>(down))
                continue;
            for (std::uint32_t j = 0; j + down <= m_rows; ++j) {
                if (!blockFree(u, j, 1, down))
                    continue;
                if (u + across <= m_columns && blockFree(u, j, across, down))
                    return take(u, j, across, down, request);
                break;
            }
        }
    } else {
        for (std::uint32_t i = 0; i < m_rows; ++i) {
            if (m_rowFree[i] < static_cast<std::int32_t>(across))
                continue;
            for (std::uint32_t j = 0; j + across <= m_columns; ++j) {
                if (!blockFree(j, i, across, 1))
                    continue;
                if (i + down <= m_rows && blockFree(j, i, across, down))
                    return take(j, i, across, down, request);
                break;
            }
        }
    }
    return {};
}

bool CellGridAllocator::free(const Rect& rect) {
    if (rect.width == 0 || rect.height == 0)
        return true;
    const std::uint32_t firstColumn = rect.x >> m_shift;
    const std::uint32_t lastColumn = (rect.x + rect.width - 1) >> m_shift;
    const std::uint32_t firstRow = rect.y >> m_shift;
    const std::uint32_t lastRow = (rect.y + rect.height - 1) >> m_shift;
    if (lastColumn >= m_columns || lastRow >= m_rows)
        return true;
    const std::uint32_t across = lastColumn - firstColumn + 1;
    const std::uint32_t down = lastRow - firstRow + 1;
    for (std::uint32_t r = firstRow; r <= lastRow; ++r)
        for (std::uint32_t c = firstColumn; c <= lastColumn; ++c)
            m_grid[r * m_columns + c] = 0;
    for (std::uint32_t c = firstColumn; c <= lastColumn; ++c)
        m_columnFree[c] += static_cast<std::int32_t>(down);
    for (std::uint32_t r = firstRow; r <= lastRow; ++r)
        m_rowFree[r] += static_cast<std::int32_t>(across);
    m_usedCells -= across * down;
    return true;
}

} // namespace F2::renderer
