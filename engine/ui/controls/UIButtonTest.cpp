#include "engine/ui/controls/UIButton.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/styles/testing/StylePackContext.h"
#include "engine/ui/widgets/UIControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

// A control whose template gives it an OK button and a label; it binds the label a second time under the
// name of the button, and a button pointer to the label (which is a plain element).
class ButtonFrame : public UIControl {
public:
    void buildParts() override {
        UIBuilder* builder = UIBuilder::instance();
        if (!builder->hasTemplate(templateName()))
            return;
        builder->applyTemplateRootStyle(templateName(), this);
        UILayout layout;
        layout.bind("pOk", ok);
        layout.bind("pOk", okAgain);
        layout.bind("pLabel", wronglyTyped);
        layout.bind("pLabel", label);
        layout.bind("pMissing", missing);
        builder->buildTemplate(this, layout, templateName());
        allBound = layout.allBound();
        ++builds;
    }

    UIButton* ok = nullptr;
    UIElement* okAgain = nullptr;
    UIButton* wronglyTyped = nullptr;
    UIElement* label = nullptr;
    UIElement* missing = nullptr;
    bool allBound = true;
    int builds = 0;
};

const std::map<std::string, std::string> kPack = {
    {"layouts/templates/button_frame.vui", "button(pOk) x=10; y=10; w=100; h=30; repeatClick=true; {}\n"
                                           "panel(pLabel) x=10; y=50; w=100; h=20; {}\n"},
    {"layouts/templates/other_frame.vui", "panel(pOther) {}\n"},
};

class UIButtonTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        registerBasicWidgets();
        UIBuilder::registerElementFactory("buttonframe", []() -> UIControl* { return new ButtonFrame(); });
        router.setMainRoot(root);
    }

    ButtonFrame* buildFrame() {
        UIBuilder::instance()->parser().buildFromText(
            root, "buttonframe(frame) w=200; h=100; template=button_frame; { panel(markupChild) {} }");
        auto* frame = dynamic_cast<ButtonFrame*>(root->findChild("frame"));
        drawFrame();
        return frame;
    }
    void press(float x, float y) { router.route(x, y, PointerPress, 0); }
    void release(float x, float y) { router.route(x, y, PointerRelease, 0); }

    ui::styles::testing::StylePackContext pack{kPack};
    test::LogCapture log;
    PointerRouter router;
};

// Button parts named "bText" in built markup: which element the bound button pointer ends with (by its
// width), and how many mismatches were reported.
TEST_F(UIButtonTest, AButtonPartTakesTheLastButtonOfItsNameInBreadthFirstOrder) {
    const struct {
        const char* markup;
        float width; // 0: none
        int mismatches;
    } cases[] = {
        {"button(bText) w=1; {}", 1, 0},
        {"panel(bText) w=1; {}", 0, 1},
        {"button(bText) w=1; {} panel() { button(bText) w=2; {} }", 2, 0}, // the grandchild comes later
        {"panel() { button(bText) w=2; {} } button(bText) w=1; {}", 2, 0},
        {"button(bText) w=1; {} button(bText) w=3; {}", 3, 0}, // the later sibling
        {"button(bText) w=1; {} panel() { panel(bText) w=2; {} }", 1, 1},
        {"panel(other) w=1; {}", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        auto* parent = new UIElement();
        root->appendChild(parent);
        UILayout layout;
        UIButton held;
        UIButton* text = &held; // a bound pointer is cleared at once
        UIButton* second = nullptr;
        layout.bind("bText", text);
        EXPECT_EQ(text, nullptr);
        layout.bind("bText", second);
        layout.setText(c.markup);
        log.clear();
        UIBuilder::instance()->build(parent, layout);
        if (c.width > 0) {
            ASSERT_NE(text, nullptr);
            EXPECT_FLOAT_EQ(text->getWidth(), c.width);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        EXPECT_EQ(second, nullptr) << "a name bound twice sets only its first pointer";
        int reported = 0;
        for (const std::string& line : log.errors())
            reported +=
                line.find("Trying to assign and object 'bText' of type 'F2::UIElement' to the pointer of "
                          "type 'F2::UIButton'") != std::string::npos;
        EXPECT_EQ(reported, c.mismatches);
    }

    // The element the request is built under is handed over like the built ones.
    auto* named = new UIButton();
    named->setName("bText");
    root->appendChild(named);
    UILayout layout;
    UIButton* text = nullptr;
    layout.bind("bText", text);
    layout.setText("panel() {}");
    UIBuilder::instance()->build(named, layout);
    EXPECT_EQ(text, named);
    EXPECT_TRUE(layout.allBound());
}

TEST_F(UIButtonTest, PartsAreBoundByNameAndClassBeforeTheMarkupChildren) {
    ButtonFrame* frame = buildFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->builds, 1);
    ASSERT_NE(frame->ok, nullptr);
    EXPECT_EQ(frame->ok->kind(), UIButton::kKind);
    EXPECT_TRUE(frame->ok->repeatClick());
    // The first binding of a name wins; a second pointer stays null.
    EXPECT_EQ(frame->okAgain, nullptr);
    // A plain element under a button pointer is reported and left out.
    EXPECT_EQ(frame->wronglyTyped, nullptr);
    EXPECT_EQ(frame->label, nullptr);
    EXPECT_TRUE(log.hasError("Trying to assign and object 'pLabel'"));
    EXPECT_EQ(frame->missing, nullptr);
    EXPECT_FALSE(frame->allBound);
    std::vector<std::string> names;
    for (UIElement* child : frame->childList())
        names.push_back(child->name().str());
    EXPECT_EQ(names, (std::vector<std::string>{"pOk", "pLabel", "markupChild"}));
    EXPECT_EQ(frame->getAttribute("template"), "button_frame");
    UIElement plain;
    plain.setAttribute("class", "box");
    frame->setAttribute("class", "box");
    EXPECT_EQ(frame->getAttribute("class"), plain.getAttribute("class"));

    // A new template name changes nothing until the parts are rebuilt, which drops the markup children too.
    frame->setAttribute("template", "other_frame");
    EXPECT_EQ(frame->childCount(), 3u);
    EXPECT_NE(frame->ok, nullptr);
    frame->rebuildParts();
    EXPECT_EQ(frame->builds, 2);
    EXPECT_EQ(frame->ok, nullptr);
    ASSERT_EQ(frame->childCount(), 1u);
    EXPECT_EQ(frame->childAt(0)->name().str(), "pOther");

    auto* copy = dynamic_cast<UIControl*>(frame->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->templateName(), "other_frame");
    delete copy;
}

TEST_F(UIButtonTest, ClicksThroughThePointerRepeatWhileHeldAndNotWhenReleasedOutside) {
    ButtonFrame* frame = buildFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->ok, nullptr);
    UIButton* button = frame->ok;
    std::vector<std::int64_t> clicks;
    const std::int64_t start = env.elapsedMs();
    button->events().click.set([&](UIElement*) {
        clicks.push_back(env.elapsedMs() - start);
        return true;
    });

    // Press and release inside: one click, delivered on the release.
    press(50, 20);
    EXPECT_TRUE(button->isDown());
    env.advance(50);
    release(50, 20);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(clicks, (std::vector<std::int64_t>{50}));

    // Press inside and release outside: no click, and the button is up again.
    clicks.clear();
    env.advance(1000);
    press(50, 20);
    env.advance(50);
    router.route(300, 300, PointerDrag, 0);
    release(300, 300);
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(clicks.empty());

    // Held: a click 300 ms after the press and every 300 ms after that, then the click of the release.
    env.advance(1000);
    const std::int64_t pressedAt = env.elapsedMs() - start;
    press(50, 20);
    for (int i = 0; i < 40; ++i) {
        env.advance(20);
        UIElement::updateTree(root);
    }
    release(50, 20);
    std::vector<std::int64_t> expected;
    for (std::int64_t t = pressedAt + 300; t <= pressedAt + 800; t += 300)
        expected.push_back(t);
    expected.push_back(pressedAt + 800);
    EXPECT_EQ(clicks, expected);
}

} // namespace
} // namespace F2
