#include "engine/platform/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace F2::platform {

namespace {

// In 64 bits: a stored position near the limits of int must not overflow when the size is added.
std::int64_t overlap(std::int64_t start, std::int64_t length, std::int64_t areaStart,
                     std::int64_t areaLength) {
    return std::max<std::int64_t>(0, std::min(start + length, areaStart + areaLength) -
                                         std::max(start, areaStart));
}

int clampInto(std::int64_t start, int length, const int areaStart, int areaLength) {
    return static_cast<int>(
        std::clamp<std::int64_t>(start, areaStart, std::int64_t(areaStart) + areaLength - length));
}

} // namespace

WindowRect placeOnScreens(const WindowRect& wanted, const std::vector<WindowRect>& screens) {
    WindowRect placed = wanted;
    placed.width = std::clamp(wanted.width, 1, kMaxWindowSide);
    placed.height = std::clamp(wanted.height, 1, kMaxWindowSide);
    if (screens.empty())
        return placed;

    const bool centred = wanted.x == WindowConfig::kCentered || wanted.y == WindowConfig::kCentered;
    const WindowRect* screen = &screens.front();
    std::int64_t bestArea = 0;
    if (!centred) {
        for (const WindowRect& candidate : screens) {
            const std::int64_t area = overlap(wanted.x, placed.width, candidate.x, candidate.width) *
                                      overlap(wanted.y, placed.height, candidate.y, candidate.height);
            if (area > bestArea) {
                bestArea = area;
                screen = &candidate;
            }
        }
    }
    placed.width = std::min(placed.width, std::max(screen->width, 1));
    placed.height = std::min(placed.height, std::max(screen->height, 1));
    if (centred)
        return placed;
    if (bestArea == 0) {
        placed.x = screen->x + (screen->width - placed.width) / 2;
        placed.y = screen->y + (screen->height - placed.height) / 2;
        return placed;
    }
    placed.x = clampInto(wanted.x, placed.width, screen->x, screen->width);
    placed.y = clampInto(wanted.y, placed.height, screen->y, screen->height);
    return placed;
}

} // namespace F2::platform
