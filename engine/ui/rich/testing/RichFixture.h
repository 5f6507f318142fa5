#pragma once

#include "engine/base/AppContext.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/controls/testing/DeviceFixture.h"
#include "engine/ui/rich/RichWidgetTags.h"
#include "engine/ui/styles/CssValueParser.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace F2::test {

using PackEntries = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The colours of the test atlas's 8 x 8 items "rich/1" .. "rich/4", opaque, red in the low byte.
inline constexpr std::uint32_t kAtlasColours[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu};

// The program's pack entries (effects, shaders, faces, layouts) with a test atlas in place of the
// program's atlases, and the extra entries.
inline PackEntries richPackEntries(const PackEntries& extra = {}) {
    // The composite widgets' pack ends with its one-item atlas: its list gives way to this one.
    PackEntries entries = programEntriesWithAtlasItem("rich/0");
    std::erase_if(entries, [](const auto& entry) { return entry.first == "atlasses.json"; });
    constexpr int kItems = 4;
    // One column more than the items, so that no item touches the atlas's right edge.
    constexpr int kColumns = kItems + 1;
    std::string atlas = R"({"atlas_rich": [)";
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(8 * kColumns * 8 * 4));
    for (int item = 0; item < kItems; ++item) {
        atlas += (item ? "," : "") + std::string(R"({"name": "rich/)") + std::to_string(item + 1) +
                 R"(", "x": )" + std::to_string(item * 8) + R"(, "y": 0, "w": 8, "h": 8})";
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const std::size_t at = static_cast<std::size_t>((y * 8 * kColumns + item * 8 + x) * 4);
                for (int c = 0; c < 4; ++c)
                    pixels[at + static_cast<std::size_t>(c)] =
                        static_cast<std::uint8_t>(kAtlasColours[item] >> (8 * c));
            }
    }
    atlas += "]}";
    entries.emplace_back("atlasses.json", bytesOf(atlas));
    entries.emplace_back("atlas_rich.png", renderer::testing::encodePng(pixels, 8 * kColumns, 8));
    for (const auto& entry : extra)
        entries.push_back(entry);
    return entries;
}

// The rich widgets on the 400 x 400 device tree, over a pack of the program's entries, the test atlas
// and the extra entries a test adds (extraEntries()), with the basic and rich tags registered.
class RichFixture : public DeviceFixture {
protected:
    virtual PackEntries extraEntries() { return {}; }

    void SetUp() override {
        m_context.setPack(richPackEntries(extraEntries()));
        DeviceFixture::SetUp();
        if (IsSkipped())
            return;
        // After the base's font environment, which registers a context of its own; the renderer's atlas
        // manager read the atlases before, so the test atlas gets a manager of its own.
        AppContext::setCurrent(&m_context);
        m_atlases = std::make_unique<renderer::AtlasManager>(gl.device);
        renderer::AtlasManager::setCurrent(m_atlases.get());
        ui::styles::installCssValueParser();
        registerBasicWidgets();
        registerRichWidgets();
    }

    void TearDown() override {
        if (m_atlases) {
            renderer::AtlasManager::clearCurrent(m_atlases.get());
            m_atlases.reset();
        }
        DeviceFixture::TearDown();
    }

    template <class T> T* build(const std::string& markup) {
        EXPECT_TRUE(UIBuilder::instance()->parser().buildFromText(root, markup)) << markup;
        T* widget = dynamic_cast<T*>(root->lastChild());
        EXPECT_NE(widget, nullptr) << markup;
        return widget;
    }
    static renderer::canvastest::Rgba at(const renderer::api::PixelData& pixels, int x, int y) {
        return renderer::canvastest::GlCanvasFixture::pixel(pixels, x, y);
    }
    static renderer::canvastest::Rgba rgba(std::uint32_t colour) {
        return renderer::canvastest::GlCanvasFixture::rgba(colour);
    }
    // Within 3 in every channel: texels pass the blend's rounding.
    static bool near(const renderer::canvastest::Rgba& got, std::uint32_t colour) {
        const renderer::canvastest::Rgba want = rgba(colour);
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(got[c] - want[c]) > 3)
                return false;
        return true;
    }

    renderer::testing::MainThreadContext m_context;
    std::unique_ptr<renderer::AtlasManager> m_atlases;
};

} // namespace F2::test
