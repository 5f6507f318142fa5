#include "engine/ui/widgets/UIScale.h"

#include "engine/json/JsonStringBuilder.h"
#include "engine/ui/element/testing/ElementFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

// Values fall by one per pixel from 50 at the top.
class Slope : public UIScale::IScaleValueProvider {
public:
    double valueAt(float y) override { return 50.0 - y; }
};

class UIScaleTest : public test::ElementFixture {
protected:
    UIScale* addScale(float height) {
        auto* scale = new UIScale();
        scale->setPosition(0, 0);
        scale->setSize(20, height);
        root->appendChild(scale);
        return scale;
    }
    static std::vector<std::size_t> bigMarks(const UIScale& scale) {
        std::vector<std::size_t> big;
        for (std::size_t i = 0; i < scale.marks().size(); ++i)
            if (scale.marks()[i].big && scale.marks()[i].inRange)
                big.push_back(i);
        return big;
    }
};

TEST_F(UIScaleTest, WithoutAProviderTheMarksAreZeroAndOnlyTheLimitsAreLabelled) {
    UIScale* scale = addScale(100);
    UIElement::updateTree(root);
    ASSERT_EQ(scale->marks().size(), 20u);
    EXPECT_FLOAT_EQ(scale->marks().front().top, 1.0f);
    EXPECT_FLOAT_EQ(scale->marks().back().top, 96.0f);
    // Marks 5, 10 and 15 lie within ten marks of a limit label and lose theirs.
    EXPECT_EQ(bigMarks(*scale), (std::vector<std::size_t>{0, 19}));
    EXPECT_FLOAT_EQ(scale->marks()[0].left, 5.0f);
    EXPECT_FLOAT_EQ(scale->marks()[1].left, 8.0f);
    EXPECT_EQ(scale->labelText(scale->marks()[0].value), "0%");

    // "markWidth" alone waits for a rebuild.
    scale->setAttribute("markWidth", "4");
    UIElement::updateTree(root);
    EXPECT_FLOAT_EQ(scale->marks()[1].left, 8.0f);
    scale->invalidate();
    UIElement::updateTree(root);
    EXPECT_FLOAT_EQ(scale->marks()[1].left, 16.0f);

    // Shrinking hides the marks below the new height; they come back in place when it grows again.
    scale->setSize(20, 50);
    scale->invalidate();
    UIElement::updateTree(root);
    EXPECT_FALSE(scale->marks()[10].inRange);
    EXPECT_TRUE(scale->marks()[9].inRange);
    scale->setSize(20, 100);
    scale->invalidate();
    UIElement::updateTree(root);
    EXPECT_TRUE(scale->marks()[19].inRange);
    EXPECT_FLOAT_EQ(scale->marks()[19].top, 96.0f);
}

TEST_F(UIScaleTest, ValuesColoursAndLimitLabelsComeFromTheProvider) {
    Slope slope;
    UIScale* scale = addScale(100);
    scale->setValueProvider(&slope);
    scale->setAttribute("markMinValue", "-20");
    scale->setSnapLimitLabels(true);
    UIElement::updateTree(root);
    const auto& marks = scale->marks();
    EXPECT_DOUBLE_EQ(scale->visibleMin(), -20.0);
    EXPECT_DOUBLE_EQ(scale->visibleMax(), 50.0);
    // Mark i's centre lies at 2 + 5i: value 48 - 5i; those at -20 and below are out of range.
    EXPECT_DOUBLE_EQ(marks[1].value, 43.0);
    EXPECT_TRUE(marks[13].inRange);
    EXPECT_FALSE(marks[14].inRange);
    EXPECT_FLOAT_EQ(scale->valueStep(), 5.0f);
    // Positive marks green, the rest red; opacity 0.1 + |v| / 5 * 0.1, at most 1.
    EXPECT_EQ(marks[0].color, 0xFF00FF00u);
    EXPECT_EQ(marks[9].color, (40u << 24) | 0x00FF00u);  // 3: 0.16
    EXPECT_EQ(marks[10].color, (35u << 24) | 0x0000FFu); // -2: 0.14
    // The lower limit label is one step from the limit: snapped to it and coloured by its sign.
    EXPECT_EQ(bigMarks(*scale), (std::vector<std::size_t>{0, 13}));
    EXPECT_TRUE(marks[13].clamped);
    EXPECT_DOUBLE_EQ(marks[13].value, -20.0);
    EXPECT_FALSE(marks[0].clamped);
    EXPECT_EQ(scale->labelText(marks[0].value), "+48%");
    EXPECT_EQ(scale->labelText(marks[13].value), "-20%");
    EXPECT_EQ(scale->labelText(0.25), "+0.25%");
    EXPECT_EQ(scale->labelText(-3.0), "-3%");

    json::JsonStringBuilder builder;
    builder.beginObject();
    scale->writeJson(builder);
    builder.endObject();
    EXPECT_NE(builder.text().find("\"mark_values\":[48,-20]"), std::string::npos) << builder.text();
}

TEST_F(UIScaleTest, AttributesReadBackAndZeroPeriodsBecomeOne) {
    UIScale* scale = addScale(100);
    const struct {
        const char* name;
        const char* value;
        const char* readBack;
    } cases[] = {
        {"bigMarkPeriod", "0", "1"},
        {"opacityValuePeriod", "0", "1"},
        {"markHeight", "3", "3"},
        {"MarkDistance", "2.5", "2.5"},
        {"bidirectionalColor", "ff000080", "#FF000080"},
        {"markLabelColor", "not a colour", "#FFFFFFFF"},
        {"bidirectional", "ON", "true"},
        {"markMaxValue", "12.5", "12.5"},
    };
    for (const auto& c : cases) {
        scale->setAttribute(c.name, c.value);
        EXPECT_EQ(scale->getAttribute(c.name), c.readBack) << c.name;
    }
    EXPECT_EQ(scale->bidirectionalColor(), 0x800000FFu);

    // A period of 1 labels every mark outside the limit labels' gaps.
    UIScale* dense = addScale(200);
    dense->setAttribute("bigMarkPeriod", "0");
    UIElement::updateTree(root);
    ASSERT_EQ(dense->marks().size(), 40u);
    EXPECT_FALSE(dense->marks()[9].big);
    EXPECT_TRUE(dense->marks()[10].big);
    EXPECT_TRUE(dense->marks()[29].big);
    EXPECT_FALSE(dense->marks()[30].big);
}

} // namespace
} // namespace F2
