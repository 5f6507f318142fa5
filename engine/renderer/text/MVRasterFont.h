#pragma once

#include "engine/io/MVDataSourceFactory.h"
#include "engine/renderer/text/MVFont.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {

class MVDataSource;

namespace json {
class JsonValue;
}

// Where a downloaded glyph image lies: the leading fields of a sprite.
struct RemoteGlyphRegion {
    renderer::api::ITexture2D* texture = nullptr;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t texLeft = 0;
    std::uint16_t texTop = 0;
    std::uint16_t texRight = 0;
    std::uint16_t texBottom = 0;
};

// The glyph images a bitmap font downloads on first use: server paths by pixel size and code point, and the
// textures of its own into which they are packed on shelves. Main thread only.
class RemoteGlyphSet {
public:
    // From the descriptor's JSON object (size → code point → {"webp": path}); every code point is added to
    // `symbols`.
    RemoteGlyphSet(renderer::api::IDevice* device, const json::JsonValue& descriptor,
                   std::set<std::int32_t>& symbols);
    // Releases the textures through the device.
    ~RemoteGlyphSet();
    RemoteGlyphSet(const RemoteGlyphSet&) = delete;
    RemoteGlyphSet& operator=(const RemoteGlyphSet&) = delete;

    // A new region of a `size`-pixel square for the code point, whose image is requested at once and written
    // into it when it arrives (transparent until then); null when no path is known or no texture could be
    // made.
    const RemoteGlyphRegion* region(std::uint32_t size, std::uint32_t codePoint);

    const std::vector<renderer::api::ITexture2D*>& textures() const { return m_textures; }

private:
    renderer::api::IDevice* m_device = nullptr;
    std::vector<renderer::api::ITexture2D*> m_textures;
    std::deque<RemoteGlyphRegion> m_regions;
    std::int32_t m_shelfX = 0;
    std::int32_t m_shelfY = 0;
    std::int32_t m_side = 0;
    std::int32_t m_shelfHeight = 0;
    std::unordered_map<std::uint32_t, std::unordered_map<std::uint32_t, std::string>> m_paths;
    // Downloads that finish after the set is gone find this expired.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A font whose glyphs are pictures (the colour emoji): from named images of the atlases ("emoji:128516:24")
// or downloaded into its own textures. Configured by the pack's "<name>_font.cfg"; without it the font draws
// nothing. It has no face: metrics are zero, kerning 0, and it never falls back.
class MVRasterFont : public MVFont {
public:
    explicit MVRasterFont(const std::string& name, renderer::api::IDevice* device = nullptr);
    ~MVRasterFont() override;

    const CachedGlyph* glyph(GlyphKey key) override;
    bool loadGlyph(GlyphKey key) override;
    bool hasGlyph(GlyphKey key) override;

    const std::string& rasterName() const { return m_rasterName; }
    const std::set<std::int32_t>& symbols() const { return m_symbols; }
    const std::vector<std::int32_t>& sizes() const { return m_sizes; }
    float baseline() const { return m_baseline; }
    RemoteGlyphSet* descriptor() const { return m_descriptor.get(); }

private:
    void readConfig();

    std::string m_rasterName;
    renderer::api::IDevice* m_device = nullptr;
    std::set<std::int32_t> m_symbols;
    std::vector<std::int32_t> m_sizes;
    float m_baseline = 0.2f;
    std::unique_ptr<RemoteGlyphSet> m_descriptor;
};

// Names a bitmap font in a fallback set; it opens no data, which makes the font manager build a bitmap font.
class MVRasterFontFactory : public MVDataSourceFactory {
public:
    explicit MVRasterFontFactory(std::string name)
        : m_name(std::move(name)) {}
    const std::string& name() const override { return m_name; }
    std::shared_ptr<MVDataSource> create() override { return nullptr; }

private:
    std::string m_name;
};

} // namespace F2
