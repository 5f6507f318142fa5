#include "engine/renderer/canvas/OverlapIndex.h"

#include "engine/renderer/canvas/CommandsList.h"

#include <algorithm>

namespace F2::renderer::canvas {

namespace {

// Labels lie in [1, kLabelSpace); 0 stands before the head and kLabelSpace after the tail.
constexpr int kLabelBits = 62;
constexpr std::uint64_t kLabelSpace = std::uint64_t(1) << kLabelBits;

} // namespace

OverlapIndex::OverlapIndex()
    : m_cells(kGridSize * kGridSize) {}

void OverlapIndex::clear() {
    for (std::uint32_t cell : m_usedCells)
        m_cells[cell].clear();
    m_usedCells.clear();
    m_apart.clear();
}

bool OverlapIndex::spanOf(const PixelRect& bounds, Span& span) {
    if (bounds.left > bounds.right || bounds.top > bounds.bottom)
        return false;
    // Cells past the grid fold into its last row and column: two rectangles that overlap still share one.
    auto cell = [](std::uint32_t v) { return std::min(v >> kCellShift, kGridSize - 1); };
    span = {cell(bounds.left), cell(bounds.top), cell(bounds.right), cell(bounds.bottom)};
    return (span.x1 - span.x0 + 1) * (span.y1 - span.y0 + 1) <= kWideCells;
}

CanvasCommand* OverlapIndex::lastOverlapping(const CommandsList& list, const PixelRect& bounds) const {
    Span span;
    if (!spanOf(bounds, span)) {
        // Whatever a wide rectangle overlaps usually lies near the tail.
        for (CanvasCommand* x = list.tail; x; x = x->prev) {
            if (overlaps(x->bounds, bounds))
                return x;
        }
        return nullptr;
    }
    CanvasCommand* last = nullptr;
    auto consider = [&](CanvasCommand* x) {
        if ((!last || x->order > last->order) && overlaps(x->bounds, bounds))
            last = x;
    };
    for (std::uint32_t y = span.y0; y <= span.y1; ++y) {
        for (std::uint32_t x = span.x0; x <= span.x1; ++x) {
            for (CanvasCommand* filed : m_cells[y * kGridSize + x])
                consider(filed);
        }
    }
    for (CanvasCommand* apart : m_apart)
        consider(apart);
    return last;
}

void OverlapIndex::add(CanvasCommand* command) {
    label(command);
    Span span;
    if (!spanOf(command->bounds, span)) {
        m_apart.push_back(command);
        return;
    }
    for (std::uint32_t y = span.y0; y <= span.y1; ++y) {
        for (std::uint32_t x = span.x0; x <= span.x1; ++x) {
            const std::uint32_t cell = y * kGridSize + x;
            if (m_cells[cell].empty())
                m_usedCells.push_back(cell);
            m_cells[cell].push_back(command);
        }
    }
}

// The middle of the gap between the neighbours' labels; without a gap, the smallest aligned range of labels
// around the predecessor that is sparse enough (fewer than (4/3)^bits labels in 2^bits) is spread evenly,
// which keeps the work per command logarithmic in the list's length.
void OverlapIndex::label(CanvasCommand* command) {
    const std::uint64_t low = command->prev ? command->prev->order : 0;
    const std::uint64_t high = command->next ? command->next->order : kLabelSpace;
    if (high - low >= 2) {
        command->order = low + (high - low) / 2;
        return;
    }
    command->order = low;
    CanvasCommand* first = command;
    CanvasCommand* last = command;
    std::uint64_t count = 1;
    double limit = 1.0;
    for (int bits = 1; bits <= kLabelBits; ++bits) {
        const std::uint64_t size = std::uint64_t(1) << bits;
        const std::uint64_t base = low & ~(size - 1);
        while (first->prev && first->prev->order >= base) {
            first = first->prev;
            ++count;
        }
        while (last->next && last->next->order < base + size) {
            last = last->next;
            ++count;
        }
        limit *= 4.0 / 3.0;
        if (static_cast<double>(count) < limit || bits == kLabelBits) {
            const std::uint64_t step = size / (count + 1);
            std::uint64_t next = base;
            for (CanvasCommand* x = first;; x = x->next) {
                next += step;
                x->order = next;
                if (x == last)
                    break;
            }
            return;
        }
    }
}

} // namespace F2::renderer::canvas
