#include "engine/ui/html/StyleRect.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(StyleRect, ResolvesWidthsAndHeightsAgainstTheParentsWidth) {
    StyleRect parent;
    parent.setX(5.0f);
    parent.setWidth(300.0f);
    parent.setHeight(100.0f);
    const struct {
        const char* width;
        const char* height;
        float resolvedWidth;
        float resolvedHeight;
    } cases[] = {
        {"50%", "50%", 150.0f, 150.0f}, // a percentage height is of the parent's width
        {"120px", "2em", 120.0f, 32.0f},
        {"auto", "auto", 0.0f, 0.0f},
        {"inherit", "inherit", 300.0f, 0.0f}, // the parent's height is auto: so is this one
        {"80", "1000000000px", 80.0f, StyleRect::kMaxPixels},
    };
    for (const auto& c : cases) {
        StyleRect rect;
        rect.setWidth(c.width);
        rect.setHeight(c.height);
        rect.resolve(parent, 16.0f);
        EXPECT_EQ(rect.width(), c.resolvedWidth) << c.width;
        EXPECT_EQ(rect.height(), c.resolvedHeight) << c.height;
        EXPECT_EQ(rect.x(), 0.0f) << "placed by the layout";
    }
    StyleRect inherited;
    inherited.setHeight("inherit");
    inherited.resolve(parent, 16.0f);
    EXPECT_EQ(inherited.heightKind(), SizeKind::Auto) << "for good";
    StyleRect keeps;
    keeps.setWidth("40px");
    keeps.setWidth("inherit");
    EXPECT_EQ(keeps.widthValue(), 40.0f) << "inherit keeps the number";
    EXPECT_EQ(keeps.widthKind(), SizeKind::Inherit);
}

} // namespace
} // namespace F2::html
