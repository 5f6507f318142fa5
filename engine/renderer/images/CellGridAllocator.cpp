#include "engine/renderer/images/CellGridAllocator.h"

#include <bit>

namespace F2::renderer {

void CellGridAllocator::init(std::uint32_t width, std::uint32_t height, std::uint32_t cell) {
    m_width = width;
    m_height = height;
    m_cell = cell ? std::bit_floor(cell) : 1;
    m_shift = static_cast<std::uint32_t>(std::countr_zero(m_cell));
    m_columns = width >> m_shift;
    m_rows = height >> m_shift;
    m_usedCells = 0;
    m_grid.assign(static_cast<std::size_t>(m_columns) * m_rows, 0);
    m_columnFree.assign(m_columns, static_cast<std::int32_t>(m_rows));
    m_rowFree.assign(m_rows, static_cast<std::int32_t>(m_columns));
}

bool CellGridAllocator::blockFree(std::uint32_t column, std::uint32_t row, std::uint32_t across,
                                  std::uint32_t down) const {
    for (std::uint32_t j = row; j < row + down; ++j)
        for (std::uint32_t i = column; i < column + across; ++i)
            if (!cellFree(i, j))
                return false;
    return true;
}

CellGridAllocator::Rect CellGridAllocator::take(std::uint32_t column, std::uint32_t row, std::uint32_t across,
                                                std::uint32_t down, const Rect& request) {
    for (std::uint32_t j = row; j < row + down; ++j)
        for (std::uint32_t i = column; i < column + across; ++i)
            m_grid[j * m_columns + i] = kUsed;
    for (std::uint32_t i = column; i < column + across; ++i)
        m_columnFree[i] -= static_cast<std::int32_t>(down);
    for (std::uint32_t j = row; j < row + down; ++j)
        m_rowFree[j] -= static_cast<std::int32_t>(across);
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
        // Taller than wide: the topmost free run of each column, columns from the left.
        for (std::uint32_t u = 0; u < m_columns; ++u) {
            if (m_columnFree[u] < static_cast<std::int32_t>(down))
                continue;
            std::uint32_t found = m_rows;
            for (std::uint32_t j = 0; j + down <= m_rows && found == m_rows; ++j) {
                bool run = true;
                for (std::uint32_t k = 0; k < down && run; ++k)
                    run = cellFree(u, j + k);
                if (run)
                    found = j;
            }
            if (found == m_rows)
                continue;
            if (u + across > m_columns || !blockFree(u, found, across, down))
                continue;
            return take(u, found, across, down, request);
        }
        return {};
    }
    // At least as wide as tall: the leftmost free run of each row, rows from the top.
    for (std::uint32_t i = 0; i < m_rows; ++i) {
        if (m_rowFree[i] < static_cast<std::int32_t>(across))
            continue;
        std::uint32_t found = m_columns;
        for (std::uint32_t j = 0; j + across <= m_columns && found == m_columns; ++j) {
            bool run = true;
            for (std::uint32_t k = 0; k < across && run; ++k)
                run = cellFree(j + k, i);
            if (run)
                found = j;
        }
        if (found == m_columns)
            continue;
        if (i + down > m_rows || !blockFree(found, i, across, down))
            continue;
        return take(found, i, across, down, request);
    }
    return {};
}

bool CellGridAllocator::free(const Rect& rect) {
    if (rect.width == 0 || rect.height == 0)
        return true;
    const std::uint32_t c0 = rect.x >> m_shift;
    const std::uint32_t c1 = (rect.x + rect.width - 1) >> m_shift;
    const std::uint32_t r0 = rect.y >> m_shift;
    const std::uint32_t r1 = (rect.y + rect.height - 1) >> m_shift;
    if (c1 >= m_columns || r1 >= m_rows)
        return true;
    for (std::uint32_t j = r0; j <= r1; ++j)
        for (std::uint32_t i = c0; i <= c1; ++i)
            m_grid[j * m_columns + i] = 0;
    const std::uint32_t across = c1 - c0 + 1;
    const std::uint32_t down = r1 - r0 + 1;
    for (std::uint32_t i = c0; i <= c1; ++i)
        m_columnFree[i] += static_cast<std::int32_t>(down);
    for (std::uint32_t j = r0; j <= r1; ++j)
        m_rowFree[j] += static_cast<std::int32_t>(across);
    m_usedCells -= across * down;
    return true;
}

} // namespace F2::renderer
