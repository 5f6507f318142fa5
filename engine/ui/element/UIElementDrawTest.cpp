#include "engine/base/testing/LogCapture.h"
#include "engine/css/CSSValue.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/styles/CssValueParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using ::testing::ElementsAre;

// Records when it draws its content, and how deep in offscreen layers the canvas is then.
class DrawProbe : public UIElement {
public:
    DrawProbe(std::vector<std::string>& log, std::vector<std::size_t>& depths)
        : m_log(log)
        , m_depths(depths) {}
    void drawContent(renderer::Canvas& canvas) override {
        m_log.push_back(name().str());
        m_depths.push_back(canvas.layerDepth());
    }

private:
    std::vector<std::string>& m_log;
    std::vector<std::size_t>& m_depths;
};

class UIElementDrawTest : public test::ElementFixture {
protected:
    DrawProbe* probe(UIElement* parent, float x, float y, float w, float h, const char* name, int z = 0) {
        auto* p = new DrawProbe(log, depths);
        p->setName(name);
        p->setPosition(x, y);
        p->setSize(w, h);
        p->setZIndex(z);
        parent->appendChild(p);
        return p;
    }
    std::vector<std::string> log;
    std::vector<std::size_t> depths;
};

TEST_F(UIElementDrawTest, ChildrenDrawInZOrderKeepingListOrderAmongEquals) {
    UIElement* parent = add(root, 0, 0, 100, 100, "parent");
    probe(parent, 0, 0, 10, 10, "a", 0);
    probe(parent, 0, 0, 10, 10, "b", -1);
    probe(parent, 0, 0, 10, 10, "c", 0);
    probe(parent, 0, 0, 10, 10, "d", 2);
    drawFrame();
    EXPECT_THAT(log, ElementsAre("b", "a", "c", "d"));

    log.clear();
    for (UIElement* child : parent->childList())
        child->setZIndex(0);
    drawFrame();
    EXPECT_THAT(log, ElementsAre("a", "b", "c", "d"));
}

TEST_F(UIElementDrawTest, AScrolledClippingParentDrawsOnlyWhatShowsButAdvancesTheRest) {
    UIElement* list = add(root, 0, 0, 100, 100, "list");
    list->setClipChildren(true);
    probe(list, 0, 0, 100, 50, "above");
    probe(list, 0, 120, 100, 50, "shown");
    DrawProbe* below = probe(list, 0, 250, 100, 50, "below");
    list->setScrollOffset(0, -100);
    animate(OpacityAnimation(100.0f, 1.0f, 0.0f), below);
    env.advance(150);
    drawFrame();
    EXPECT_THAT(log, ElementsAre("shown"));
    EXPECT_FALSE(below->hasAnimationGroup()) << "its fade finished although it was not drawn";
    EXPECT_EQ(below->opacity(), 0.0f);
}

TEST_F(UIElementDrawTest, GroupOpacityDrawsTheSubtreeThroughOneLayer) {
    struct Case {
        float opacity;
        bool withChild;
        std::size_t depth;
    };
    for (const Case& c :
         {Case{0.5f, true, 1}, Case{1.0f, true, 0}, Case{0.0f, true, 0}, Case{0.5f, false, 0}}) {
        log.clear();
        depths.clear();
        DrawProbe* group = probe(root, 0, 0, 100, 100, "group");
        group->setOpacity(c.opacity);
        if (c.withChild)
            probe(group, 10, 10, 20, 20, "child");
        drawFrame();
        ASSERT_FALSE(depths.empty());
        EXPECT_EQ(depths.front(), c.depth) << "opacity " << c.opacity << (c.withChild ? " with" : " without");
        group->deleteLater();
        UIElement::deletePending();
    }
}

TEST_F(UIElementDrawTest, BackgroundsEffectsAndRotationsFromAttributes) {
    test::LogCapture capture;
    UIElement element;
    element.setAttribute("bg", "blur(6)");
    EXPECT_TRUE(element.backdropBlur());
    EXPECT_EQ(element.backdropBlurRadius(), 6.0f);
    EXPECT_EQ(element.getAttribute("bg"), "") << "the image stays as it was";
    element.setAttribute("bg", "blur()");
    EXPECT_EQ(element.getAttribute("bg"), "blur()") << "no number: an image name";

    element.setAttribute("shader", "circle_texture");
    EXPECT_EQ(element.effectPass(), 5);
    EXPECT_EQ(element.maskName(), "circle_mask");
    element.setAttribute("shader", "sparkle");
    EXPECT_TRUE(capture.hasError("Effect 'sparkle' is not supported"));
    EXPECT_EQ(element.effectName(), "");
    EXPECT_EQ(element.effectPass(), 0);

    element.setAttribute("angle", "360");
    EXPECT_FALSE(element.rotated());
    element.setAttribute("angle", "0.5");
    EXPECT_TRUE(element.rotated());
}

TEST_F(UIElementDrawTest, AGradientColourTakesTheBrushAndAPlainColourDropsIt) {
    ui::styles::installCssValueParser();
    UIElement element;
    element.setAttribute("alpha", "0.5");
    element.setAttribute("color", "linear-gradient(to right, #FF0000, #0000FF)");
    ASSERT_NE(element.customBrush(), nullptr);
    EXPECT_EQ(element.getAttribute("color"), "#FFFFFFFF") << "drawn unmodulated";
    element.setAttribute("color", "rgba(0, 128, 0, 0.5)");
    EXPECT_EQ(element.customBrush(), nullptr);
    EXPECT_EQ(element.getAttribute("color"), "#00800080");
    core::css::setValueParser(nullptr);
}

} // namespace
} // namespace F2
