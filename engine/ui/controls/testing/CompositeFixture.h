#pragma once

#include "engine/base/AppContext.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/io/testing/PackContext.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/CompositeWidgetTags.h"
#include "engine/ui/layout/testing/PointerFixture.h"
#include "engine/ui/markup/TemplateStore.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/themes/ThemeManager.h"

#include <string>

namespace F2::test {

// The program's own pack, made once for the test program.
inline PackContext& programPack() {
    static PackContext* pack = new PackContext();
    return *pack;
}

// Widgets built from markup through the UI builder with the program's pack (layouts, bundles, style sheets,
// themes and canvas effects; the black theme current), on an element fixture whose pointer goes through the
// input state and the router.
class CompositeFixture : public PointerFixture {
protected:
    void SetUp() override {
        AppContext::setCurrent(&programPack());
        ui::styles::installCssValueParser();
        PointerFixture::SetUp();
        registerCompositeWidgets();
        UIBuilder* builder = UIBuilder::instance();
        // Plain elements stand for the button tag until the button class registers it.
        if (!builder->parser().hasTag("button"))
            UIBuilder::registerElement("button", [] { return new UIElement(); });
        builder->loadAttributeBundlesFile();
        // Another test may have made the template store before the shipped pack was the context's.
        builder->parser().templateStore().loadCollection("layouts/layout_templates_common.vui");
        ThemeManager::instance()->setTheme("black");
    }

    // The markup built into the root; its last top-level element.
    UIElement* build(const std::string& markup) {
        EXPECT_TRUE(UIBuilder::instance()->parser().buildFromText(root, markup)) << markup;
        return root->lastChild();
    }
    template <class T> T* buildAs(const std::string& markup) {
        T* widget = dynamic_cast<T*>(build(markup));
        EXPECT_NE(widget, nullptr) << markup;
        return widget;
    }
    // A press and a release at the centre of the element, as the window's events arrive, after a frame that
    // lays out and draws the tree.
    void click(UIElement* element) {
        frame(0);
        const auto rect = element->getGlobalRect(false);
        const float x = (rect.left + rect.right) * 0.5f;
        const float y = (rect.top + rect.bottom) * 0.5f;
        press(x, y);
        release(x, y);
        router.endFrame();
    }
    // Frames of 16 ms until `ms` have passed.
    void run(std::int64_t ms) {
        for (; ms > 16; ms -= 16)
            frame(16);
        frame(ms);
    }
};

} // namespace F2::test
