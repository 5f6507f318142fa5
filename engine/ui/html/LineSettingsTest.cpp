#include "engine/ui/html/LineSettings.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(LineSettings, ResolvesAgainstTheFontsLineHeight) {
    const struct {
        const char* text;
        float fontLineHeight;
        float height;
    } cases[] = {
        {"normal", 20.0f, 20.0f},
        {"150%", 20.0f, 30.0f},
        {"150%", 0.0f, 0.0f},
        {"1.5em", 20.0f, 30.0f},
        {"24px", 20.0f, 24.0f},
        {"inherit", 20.0f, 17.0f},
        {"1.5", 20.0f, 20.0f}, // a bare number leaves the unit (normal)
        {"100000000px", 20.0f, LineSettings::kMaxPixels},
    };
    for (const auto& c : cases) {
        LineSettings line;
        line.parse(c.text);
        line.resolve(17.0f, c.fontLineHeight);
        EXPECT_FLOAT_EQ(line.height(), c.height) << c.text;
    }
    LineSettings root;
    root.setInitial(18.0f, LineHeightUnit::Px);
    root.resolve(0.0f, 20.0f);
    EXPECT_FLOAT_EQ(root.height(), 18.0f);
}

} // namespace
} // namespace F2::html
