#include "engine/ui/rich/UIElidedLabel.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/rich/TextLineBoxes.h"
#include "engine/ui/rich/testing/RichFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

const std::string kParagraph =
    "The quick brown fox jumps over the lazy dog while the market opens and every asset starts to move "
    "along its own path, up and down, as traders watch the charts and wait for the right moment to act.";

class ElidedLabelTest : public test::RichFixture {
protected:
    UIElidedLabel* label(float w, float h, const std::string& text) {
        auto* made = build<UIElidedLabel>("elidedLabel(l) x=10; y=10; w=" + std::to_string(w) +
                                          "; h=" + std::to_string(h) + "; {}");
        if (made) {
            made->setText(UString::fromUtf8(text));
            keep = made->elidedChanged.connect([this](bool elided) { announced.push_back(elided); });
        }
        return made;
    }
    // The height of one line at the label's font: a one-word text laid out alone.
    float lineHeight(UIElidedLabel* l) {
        TextLayout probe;
        probe.setFont(l->textLayoutForDrawing().font());
        probe.setFontSize(l->textLayoutForDrawing().fontSize());
        probe.setTextCopy(UString::fromUtf8("Word"));
        probe.setSize(1000, 0);
        const auto lines = textLineBoxes(probe);
        return lines.empty() ? 0.0f : lines[0].height();
    }
    // Rows of the label's box (screen y) on which some text pixel is drawn.
    std::vector<int> inkedRows(const renderer::api::PixelData& pixels, int top, int bottom) {
        std::vector<int> rows;
        for (int y = top; y < bottom; ++y)
            for (int x = 10; x < 390; ++x)
                if (at(pixels, x, y)[0] > 128) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
    std::vector<bool> announced;
    std::shared_ptr<callback<void(bool)>> keep;
};

TEST_F(ElidedLabelTest, ATextThatFitsIsDrawnWhole) {
    UIElidedLabel* l = label(300, 200, "Short text");
    ASSERT_NE(l, nullptr);
    const auto pixels = drawn();
    EXPECT_TRUE(l->tailText().isEmpty());
    EXPECT_FALSE(l->isElided());
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(inkedRows(pixels, 10, 210).empty());
}

TEST_F(ElidedLabelTest, TheLastLineThatFitsRepeatsTheRestCutWithAnEllipsis) {
    UIElidedLabel* l = label(300, 10, kParagraph);
    ASSERT_NE(l, nullptr);
    const float line = lineHeight(l);
    ASSERT_GT(line, 10.0f);
    // Lower than one line: the whole text from the top, on one line.
    drawn();
    EXPECT_EQ(l->tailText(), UString::fromUtf8(kParagraph));
    EXPECT_EQ(l->tailTop(), 0.0f);
    EXPECT_TRUE(l->isElided());
    EXPECT_EQ(announced, std::vector<bool>{true});

    // Three lines high: two full lines, then the rest of the text cut on the third.
    l->setHeight(line * 3.0f + 2.0f);
    auto pixels = drawn();
    ASSERT_FALSE(l->tailText().isEmpty());
    EXPECT_NEAR(l->tailTop(), line * 2.0f, 1.0f);
    EXPECT_EQ(kParagraph.substr(kParagraph.size() - l->tailText().toUtf8().size()), l->tailText().toUtf8())
        << "the tail is the end of the text";
    EXPECT_LT(l->tailText().length(), UString::fromUtf8(kParagraph).length());
    EXPECT_EQ(announced, std::vector<bool>{true}) << "still cut: nothing more announced";
    const std::vector<int> rows = inkedRows(pixels, 10, 400);
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.back(), 10 + static_cast<int>(line * 3.0f + 2.0f)) << "nothing below the box";
    EXPECT_GT(rows.back(), 10 + static_cast<int>(line * 2.0f)) << "the third line is drawn";

    // Enlarged until everything fits.
    l->setHeight(400);
    drawn();
    EXPECT_TRUE(l->tailText().isEmpty());
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
}

TEST_F(ElidedLabelTest, ALocalisedTextFollowsTheLanguageAndAPlainTextDropsTheKey) {
    MVLocalization::instance().addMessage("test.elided.greeting", "Hello");
    UIElidedLabel* l = label(300, 100, "");
    ASSERT_NE(l, nullptr);
    l->setTextLocKey("test.elided.greeting");
    EXPECT_EQ(l->text(), "Hello");
    EXPECT_EQ(l->textLocKey(), "test.elided.greeting");
    MVLocalization::instance().addMessage("test.elided.greeting", "Bonjour");
    l->invalidateLayout();
    drawn();
    EXPECT_EQ(l->text(), "Bonjour") << "the new language at the next layout";
    l->setText(UString::fromUtf8("Plain"));
    EXPECT_TRUE(l->textLocKey().empty());

    test::LogCapture log;
    EXPECT_FALSE(UIBuilder::instance()->parser().buildFromText(root, "elidedlabel(x) w=10; h=10; {}") &&
                 root->findChild("x"));
    EXPECT_TRUE(log.hasError("Failed to create element of type 'elidedlabel'"));
    EXPECT_EQ(std::string(l->typeName().str()), "elidedLabel");
}

TEST_F(ElidedLabelTest, AnEmptyTextOrAnEmptyBoxDrawsNothing) {
    UIElidedLabel* l = label(0, 100, kParagraph);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(inkedRows(drawn(), 0, 400).empty());
    EXPECT_TRUE(announced.empty());
    l->setWidth(300);
    l->setText(UString());
    EXPECT_TRUE(inkedRows(drawn(), 0, 400).empty());
}

} // namespace
} // namespace F2
