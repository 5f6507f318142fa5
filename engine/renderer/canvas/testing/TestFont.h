#pragma once

#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/MVFont.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace F2::renderer::canvastest {

// A small bitmap font for tests and benchmarks: 5 x 7 glyphs of digits, capitals and a few signs, each in an
// 8 x 8 cell (ink one texel in from its top-left) of a 256 x 32 coverage (R8) atlas, cells a texel apart so
// that filtering never reaches a neighbour. At pixel size 8 one texel is one pixel; other sizes scale.
// Lower-case letters come from a second atlas, so that runs change texture; with colourGlyphs that atlas
// holds magenta RGBA pictures of the letters, like a colour emoji font.
class TestFont final : public MVFont {
public:
    static constexpr std::uint32_t kAtlasWidth = 256;
    static constexpr int kPitch = 10; // cells on a 10-texel grid, the 8 x 8 cell at 1, 1 of its square
    static constexpr std::uint32_t kAtlasHeight = 32;
    static constexpr const char* kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.:-/%+";

    static constexpr std::uint32_t kColourGlyph = 0xFFFF00FFu;

    explicit TestFont(api::IDevice* device, bool colourGlyphs = false)
        : MVFont(8.0f)
        , m_device(device) {
        m_pages[0] = makePage(false, false);
        m_pages[1] = makePage(true, colourGlyphs);
    }
    ~TestFont() override {
        for (api::ITexture2D* page : m_pages)
            if (page)
                m_device->releaseTexture(page);
    }

    api::ITexture2D* page(int index) const { return m_pages[index]; }
    // The cell (column, row) of a code point in its page, or -1.
    static int cellOf(std::uint32_t c) {
        if (c >= 'a' && c <= 'z')
            c = c - 'a' + 'A';
        for (int i = 0; kChars[i]; ++i)
            if (static_cast<std::uint32_t>(kChars[i]) == c)
                return i;
        return -1;
    }

    const FontMetrics& metrics(std::uint32_t pixelSize) override {
        const float s = pixelSize / 8.0f;
        FontMetrics& m = m_metrics;
        m = FontMetrics{};
        m.ascent = 7.0f * s;
        m.descent = -1.0f * s;
        m.height = 8.0f * s;
        m.spaceAdvance = 6.0f * s;
        return m;
    }
    using MVFont::glyph;
    const CachedGlyph* glyph(GlyphKey key) override {
        const std::uint32_t c = key.codePoint;
        const std::uint32_t pixelSize = key.pixelSize;
        const float s = pixelSize / 8.0f;
        m_glyph = CachedGlyph{};
        m_glyph.codePoint = c;
        m_glyph.advance = 6.0f * s;
        m_glyph.size = static_cast<float>(pixelSize);
        const int cell = cellOf(c);
        if (cell < 0)
            return &m_glyph; // a blank: advance only
        const int column = cell % 16;
        const int row = cell / 16;
        m_glyph.glyphIndex = static_cast<std::uint32_t>(cell + 1);
        m_glyph.texture = m_pages[(c >= 'a' && c <= 'z') ? 1 : 0];
        auto u = [](int texel) { return static_cast<std::uint16_t>(texel * 32768 / kAtlasWidth); };
        auto v = [](int texel) { return static_cast<std::uint16_t>(texel * 32768 / kAtlasHeight); };
        m_glyph.texLeft = u(column * kPitch + 1);
        m_glyph.texTop = v(row * kPitch + 1);
        m_glyph.texRight = u(column * kPitch + 9);
        m_glyph.texBottom = v(row * kPitch + 9);
        // The cell's top row lies one pixel above the glyph's ink, which stands on the baseline.
        m_glyph.quadLeft = 0.0f;
        m_glyph.quadTop = -8.0f * s;
        m_glyph.quadRight = 8.0f * s;
        m_glyph.quadBottom = 0.0f;
        m_glyph.inkLeft = s;
        m_glyph.inkTop = -7.0f * s;
        m_glyph.inkRight = 6.0f * s;
        m_glyph.inkBottom = 0.0f;
        return &m_glyph;
    }
    float kerning(std::uint32_t, std::uint32_t, float) override { return 0.0f; }

    // Rows of a glyph, five bits each (bit 4 = leftmost column).
    static const std::array<std::uint8_t, 7>& rows(int cell) {
        static const std::array<std::array<std::uint8_t, 7>, 42> font = {{
            {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},      {14, 17, 1, 2, 4, 8, 31},
            {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14},
            {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},       {14, 17, 17, 14, 17, 17, 14},
            {14, 17, 17, 15, 1, 2, 12},   {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30},
            {14, 17, 16, 16, 16, 17, 14}, {28, 18, 17, 17, 17, 18, 28}, {31, 16, 16, 30, 16, 16, 31},
            {31, 16, 16, 30, 16, 16, 16}, {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17},
            {14, 4, 4, 4, 4, 4, 14},      {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17},
            {16, 16, 16, 16, 16, 16, 31}, {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17},
            {14, 17, 17, 17, 17, 17, 14}, {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13},
            {30, 17, 17, 30, 20, 18, 17}, {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},
            {17, 17, 17, 17, 17, 17, 14}, {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10},
            {17, 17, 10, 4, 10, 17, 17},  {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31},
            {0, 0, 0, 0, 0, 12, 12},      {0, 12, 12, 0, 12, 12, 0},    {0, 0, 0, 31, 0, 0, 0},
            {1, 1, 2, 4, 8, 16, 16},      {24, 25, 2, 4, 8, 19, 3},     {0, 4, 4, 31, 4, 4, 0},
        }};
        return font[static_cast<std::size_t>(cell)];
    }

private:
    api::ITexture2D* makePage(bool lowerCase, bool colour) {
        std::vector<std::uint8_t> texels(kAtlasWidth * kAtlasHeight, 0);
        std::vector<std::uint32_t> colours(colour ? kAtlasWidth * kAtlasHeight : 0, 0);
        for (int cell = 0; kChars[cell]; ++cell) {
            if (lowerCase && !(kChars[cell] >= 'A' && kChars[cell] <= 'Z'))
                continue;
            const auto& glyphRows = rows(cell);
            const int x0 = (cell % 16) * kPitch + 2;
            const int y0 = (cell / 16) * kPitch + 2;
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c)
                    if (glyphRows[r] & (16 >> c)) {
                        texels[(y0 + r) * kAtlasWidth + x0 + c] = 255;
                        if (colour)
                            colours[(y0 + r) * kAtlasWidth + x0 + c] = kColourGlyph;
                    }
        }
        api::TextureDescription desc;
        desc.width = kAtlasWidth;
        desc.height = kAtlasHeight;
        desc.format = colour ? api::PixelFormat::RGBA8 : api::PixelFormat::R8;
        desc.initialData = colour ? static_cast<const void*>(colours.data()) : texels.data();
        return m_device->createTexture2D(desc);
    }

    api::IDevice* m_device;
    std::array<api::ITexture2D*, 2> m_pages{};
    CachedGlyph m_glyph;
    FontMetrics m_metrics;
};

// Hands out the fonts registered with it by name.
class TestFontManager final : public FontManager {
public:
    void add(const std::string& name, std::shared_ptr<MVFont> font) { m_fonts[name] = std::move(font); }
    std::shared_ptr<MVFont> getFont(const std::string& name, float) override {
        auto it = m_fonts.find(name);
        return it != m_fonts.end() ? it->second : nullptr;
    }

private:
    std::map<std::string, std::shared_ptr<MVFont>> m_fonts;
};

} // namespace F2::renderer::canvastest
