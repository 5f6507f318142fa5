#pragma once

#include "engine/renderer/canvas/PixelRect.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::canvas {

class CanvasCommand;
class CommandsList;

// Finds the last command of a command list (in list order) whose bounds overlap a rectangle, without
// walking the list: the list's commands are filed under the grid cells their bounds touch, and carry order
// labels that increase along the list and are kept so as commands are linked in anywhere. Commands whose
// bounds are not a plain rectangle, or cover many cells, are kept apart and always looked at. The bounds of
// a filed command must not change.
class OverlapIndex {
public:
    OverlapIndex();

    // Forgets every command (the list's frame is over); keeps the storage.
    void clear();
    // The command of `list` closest to its tail whose bounds overlap `bounds` (the inclusive test of command
    // bounds), or null.
    CanvasCommand* lastOverlapping(const CommandsList& list, const PixelRect& bounds) const;
    // Labels and files a command just linked into `list`.
    void add(CanvasCommand* command);

    static constexpr std::uint32_t kCellShift = 6;
    static constexpr std::uint32_t kGridSize = 64;
    static constexpr std::uint32_t kWideCells = 16;

private:
    struct Span {
        std::uint32_t x0, y0, x1, y1;
    };
    // The cells a rectangle touches; false when it is to be kept apart.
    static bool spanOf(const PixelRect& bounds, Span& span);
    static void label(CanvasCommand* command);

    std::vector<std::vector<CanvasCommand*>> m_cells;
    std::vector<std::uint32_t> m_usedCells;
    std::vector<CanvasCommand*> m_apart;
};

} // namespace F2::renderer::canvas
