#include "engine/platform/WindowPlacement.h"

#include <gtest/gtest.h>

namespace F2::platform {
namespace {

TEST(WindowPlacementTest, StoredPlacementsLandOnTheScreens) {
    constexpr int centred = WindowConfig::kCentered;
    // A 1920x1080 primary screen (its bottom 40 rows taken by a panel) and a 1280x1024 one to its right.
    const std::vector<WindowRect> twoScreens{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const struct {
        const char* name;
        WindowRect wanted;
        std::vector<WindowRect> screens;
        WindowRect expected;
    } cases[] = {
        {"fits: unchanged", {100, 50, 1280, 800}, twoScreens, {100, 50, 1280, 800}},
        {"on the second screen", {2000, 100, 800, 600}, twoScreens, {2000, 100, 800, 600}},
        {"too wide for any screen", {0, 0, 16385, 900}, twoScreens, {0, 0, 1920, 900}},
        {"too large, mostly on the second", {1900, 10, 5000, 5000}, twoScreens, {1920, 0, 1280, 1024}},
        {"half off the right edge", {3000, 500, 800, 600}, twoScreens, {2400, 424, 800, 600}},
        {"above the top", {300, -200, 800, 600}, twoScreens, {300, 0, 800, 600}},
        {"its monitor is gone", {5000, 3000, 800, 600}, twoScreens, {560, 220, 800, 600}},
        {"at the end of int", {2147483000, 2147483000, 800, 600}, twoScreens, {560, 220, 800, 600}},
        {"left of every screen", {-3000, 100, 800, 600}, twoScreens, {560, 220, 800, 600}},
        {"centred, too tall", {centred, centred, 1280, 4000}, twoScreens, {centred, centred, 1280, 1040}},
        {"no screens known", {10, 10, 20000, 0}, {}, {10, 10, kMaxWindowSide, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeOnScreens(c.wanted, c.screens), c.expected) << c.name;
}

} // namespace
} // namespace F2::platform
