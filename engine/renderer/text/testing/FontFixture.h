#pragma once

#include "engine/io/EmbeddedPack.h"
#include "engine/io/PackWriter.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/renderer/text/testing/FontEnvironment.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace F2::renderer::testing {

// Fonts on the real device stack, read from the program's pack with its fallback faces; tests that need
// files of their own put them in a pack of their own with usePack. Skips without OpenGL.
class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_gpu.device())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_environment = std::make_unique<FontEnvironment>();
        m_fonts = std::make_unique<FontManager>(m_gpu.device());
    }
    void TearDown() override {
        m_fonts.reset();
        MVFont::releaseGlyphAtlases();
        m_environment.reset();
    }

    // Replaces the pack: the named entries of the program's pack plus the given texts.
    void usePack(const std::map<std::string, std::string>& copies,
                 const std::map<std::string, std::string>& texts) {
        pack::PackWriter writer;
        const auto& embedded = io::embeddedResourcePack();
        for (const auto& [name, source] : copies) {
            const auto bytes = embedded.entryBytes(source);
            writer.addBytes(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        for (const auto& [name, text] : texts)
            writer.addBytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
        m_fonts = std::make_unique<FontManager>(m_gpu.device());
        m_pack = std::make_unique<io::ResourcePack>(
            std::make_shared<const std::vector<std::uint8_t>>(writer.build()), "test.vdat");
        m_environment->usePack(m_pack.get());
    }

    // The texel rows of a glyph's region (its one-texel border included).
    std::vector<std::uint8_t> glyphTexels(const CachedGlyph& glyph, std::uint32_t& width,
                                          std::uint32_t& height) {
        const api::PixelData data = m_gpu.read(glyph.texture);
        const std::uint32_t x0 = glyph.texLeft / 32, y0 = glyph.texTop / 32;
        width = glyph.texRight / 32 - x0;
        height = glyph.texBottom / 32 - y0;
        std::vector<std::uint8_t> texels;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                texels.push_back(data.pixels[(y0 + y) * data.width + x0 + x]);
        return texels;
    }

    HeadlessDevice m_gpu;
    std::unique_ptr<io::ResourcePack> m_pack;
    std::unique_ptr<FontEnvironment> m_environment;
    std::unique_ptr<FontManager> m_fonts;
};

} // namespace F2::renderer::testing
