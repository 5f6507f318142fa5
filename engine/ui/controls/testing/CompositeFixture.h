#pragma once

#include "engine/base/AppContext.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/testing/PackContext.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/controls/CompositeWidgetTags.h"
#include "engine/ui/layout/testing/PointerFixture.h"
#include "engine/ui/markup/TemplateStore.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/themes/ThemeManager.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace F2::test {

// The program's own pack, made once for the test program.
inline PackContext& programPack() {
    static PackContext* pack = new PackContext();
    return *pack;
}

// What building the composite widgets from markup needs, as the program sets it up: the program's pack as
// the context's resources (layouts, bundles, style sheets, themes, canvas effects), the tags registered, the
// attribute bundles and shared templates loaded, and the black theme current.
inline void prepareCompositeMarkup() {
    AppContext::setCurrent(&programPack());
    ui::styles::installCssValueParser();
    registerBasicWidgets();
    registerCompositeWidgets();
    UIBuilder* builder = UIBuilder::instance();
    builder->loadAttributeBundlesFile();
    // Another test may have made the template store before the program's pack was the context's.
    builder->parser().templateStore().loadCollection("layouts/layout_templates_common.vui");
    ThemeManager::instance()->setTheme("black");
}

// The program's pack entries with a one-item atlas in place of the program's atlases: "atlas_test" holds the
// named 8 x 8 image.
inline std::vector<std::pair<std::string, std::vector<std::uint8_t>>>
programEntriesWithAtlasItem(const std::string& item) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    const auto& program = io::embeddedResourcePack();
    for (const std::string& name : program.entryNames()) {
        if (name == "atlasses.json")
            continue;
        const auto bytes = program.entryBytes(name);
        entries.emplace_back(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    const std::string atlases =
        R"({"atlas_test": [{"name": ")" + item + R"(", "x": 0, "y": 0, "w": 8, "h": 8}]})";
    entries.emplace_back("atlasses.json", std::vector<std::uint8_t>(atlases.begin(), atlases.end()));
    entries.emplace_back("atlas_test.png",
                         renderer::testing::encodePng(renderer::testing::gradient(8, 8, true), 8, 8));
    return entries;
}

// The markup built into the parent; its last top-level element as a T (null, and a failure, otherwise).
template <class T> T* buildMarkup(UIElement* parent, const std::string& markup) {
    EXPECT_TRUE(UIBuilder::instance()->parser().buildFromText(parent, markup)) << markup;
    T* widget = dynamic_cast<T*>(parent->lastChild());
    EXPECT_NE(widget, nullptr) << markup;
    return widget;
}

// Widgets built from markup (prepareCompositeMarkup) on an element fixture whose pointer goes through the
// input state and the router.
class CompositeFixture : public PointerFixture {
protected:
    void SetUp() override {
        AppContext::setCurrent(&programPack());
        PointerFixture::SetUp();
        prepareCompositeMarkup();
    }

    template <class T> T* buildAs(const std::string& markup) { return buildMarkup<T>(root, markup); }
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
    // A click away from the widgets, after the pointer moved there as a real pointer does.
    void clickAt(float x, float y) {
        hover(x, y);
        router.endFrame();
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
