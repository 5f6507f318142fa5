#pragma once

#include "engine/renderer/text/FallbackSet.h"
#include "engine/renderer/text/KerningCache.h"
#include "engine/renderer/text/PooledSortedMap.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace F2 {

class FontFace;
class FontManager;
class MVDataSource;
class UString;
struct ScriptShaper;

namespace renderer {
class TextureAtlas;
namespace api {
class IDevice;
class ITexture2D;
} // namespace api
} // namespace renderer

// A code point (or a shaped glyph code, far above the Unicode range) at a pixel size in layout pixels.
struct GlyphKey {
    std::uint32_t codePoint = 0;
    std::uint32_t pixelSize = 0;
};

// The glyph record every font returns. Texture coordinates are 15-bit fractions of the atlas texture (32768 =
// 1.0, 0x7FFF the far edge); the boxes are in layout pixels relative to the pen position on the baseline, y
// downwards. The quad box is the ink box grown by one bitmap pixel on every side, matching the texture
// region.
struct CachedGlyph {
    static constexpr float kInf = std::numeric_limits<float>::infinity();

    std::uint32_t glyphIndex = 0;
    std::uint32_t codePoint = 0;
    renderer::api::ITexture2D* texture = nullptr; // null when the glyph has no bitmap
    std::uint16_t texLeft = 0x7FFF;
    std::uint16_t texTop = 0x7FFF;
    std::uint16_t texRight = 0x8000;
    std::uint16_t texBottom = 0x8000;
    float inkLeft = kInf, inkTop = kInf, inkRight = -kInf, inkBottom = -kInf;
    float quadLeft = kInf, quadTop = kInf, quadRight = -kInf, quadBottom = -kInf;
    float advance = 0.0f;
    float size = 0.0f;
};

// A font's line metrics for one pixel size.
struct FontMetrics {
    float ascent = 0.0f;  // pixels above the baseline: the offset from a line's top to its baseline
    float descent = 0.0f; // negative: pixels below
    float reserved1 = 0.0f;
    float height = 0.0f; // ascent minus descent
    float reserved2 = 0.0f;
    float spaceAdvance = 0.0f;
    float factor = 1.0f;
};

// What shaping makes of a text: one glyph code per glyph in display order, the index of the source code
// point each came from, and the direction of its run (4 left-to-right, 5 right-to-left).
struct ShapedText {
    std::u32string glyphs;
    std::vector<std::int32_t> clusters;
    std::vector<std::int32_t> directions;
};

using GlyphTable = PooledSortedMap<CachedGlyph, 64, 8>;
using GlyphCache = PooledSortedMap<GlyphTable, 32, 32>;

// One scalable font of the interface: a TrueType or OpenType face read with FreeType from a data source, its
// configuration from the pack, its glyph cache whose bitmaps live in the shared glyph atlases, its fallback
// chain and its shapers of complex scripts. Fonts are made and kept by the font manager. Main thread only.
class MVFont {
public:
    static constexpr std::int32_t kLeftToRight = 4;
    static constexpr std::int32_t kRightToLeft = 5;

    // Opens "<name>.ttf" from the pack ("sys:<name>" from the data folder) and reads its configuration.
    MVFont(renderer::api::IDevice* device, FontManager* manager, const std::string& name, float lineHeight);
    // A font over data already opened; its name is the path's file name without its extension.
    MVFont(renderer::api::IDevice* device, FontManager* manager, const std::string& path,
           std::shared_ptr<MVDataSource> data, float lineHeight);
    virtual ~MVFont();
    MVFont(const MVFont&) = delete;
    MVFont& operator=(const MVFont&) = delete;

    // The record of a pixel size; zeros (factor 1) for size 0 or a font without face.
    virtual const FontMetrics& metrics(std::uint32_t pixelSize);
    // Never null: the font's own glyph, one from the fallback chain, or an empty record.
    virtual const CachedGlyph* glyph(GlyphKey key);
    // Whole layout pixels to add between two code points at a size given as for pixelSize.
    virtual float kerning(std::uint32_t left, std::uint32_t right, float size);
    // Rasterises the glyph into the cache; true when a record was stored.
    virtual bool loadGlyph(GlyphKey key);
    // Whether this font itself can supply the code point (a cached record counts).
    virtual bool hasGlyph(GlyphKey key);

    const CachedGlyph& glyph(std::uint32_t codePoint, std::uint32_t pixelSize) {
        return *glyph(GlyphKey{codePoint, pixelSize});
    }

    // A negative size is an absolute pixel size, a positive one a factor of the line height; rounded to the
    // nearest integer, halves away from zero.
    std::uint32_t pixelSize(float size) const;
    float lineHeight() const { return m_lineHeight; }
    float glyphScale() const { return m_glyphScale; }
    float renderScale() const { return m_renderScale; }
    const std::string& name() const { return m_name; }
    const std::string& fallbackName() const { return m_fallbackName; }
    bool hasFace() const { return m_face != nullptr; }
    const FontFace* face() const { return m_face.get(); }

    // Sum of the advances of the code units (each taken as a code point) plus the kerning between neighbours.
    float textWidth(const UString& text, float size);
    // Physical pixels per layout pixel. A change clears this font's glyphs and metrics and every glyph atlas.
    void setScale(float renderScale);

    // Configuration and fallbacks.
    void loadConfig(float defaultLineHeight);
    bool inSymbolSet(std::uint32_t codePoint) const;
    std::shared_ptr<MVFont> findFontFor(GlyphKey key);
    std::shared_ptr<MVFont> namedFallback(const std::string& name, GlyphKey key);
    std::shared_ptr<MVFont> primaryFallback(GlyphKey key);
    FallbackSet& fallbackSet() { return m_fallbacks; }
    static std::unordered_set<std::uint32_t> parseSymbolSet(const std::string& text);

    // Shaping of Devanagari, Thai, Bengali and Arabic; right-to-left reordering when Arabic occurs.
    ShapedText shape(const std::u32string& text);
    // Shapes one run of script `script` into `out` with clusters from `clusterBase`; the code points
    // consumed.
    std::int32_t shapeRun(std::int32_t script, std::u32string_view run, ShapedText& out,
                          std::int32_t clusterBase);

    // The data of a font name: the pack's "<name>.ttf", or the data folder's "<rest>.ttf" for "sys:<rest>".
    static std::shared_ptr<MVDataSource> openFontData(const std::string& name);

    // Shared by every font: the glyph atlases (glyphs go into the last one) and the generation that grows
    // each time a font drops its glyphs for a new render scale.
    static std::vector<std::shared_ptr<renderer::TextureAtlas>>& glyphAtlases();
    static std::uint32_t glyphCacheGeneration();
    // Drops every glyph atlas; their owner (the renderer) does it before its device goes.
    static void releaseGlyphAtlases();

protected:
    // An empty font without name, data or face: the base of the bitmap fonts (and of fonts of a test's own,
    // which give a line height).
    MVFont();
    explicit MVFont(float lineHeight);

    GlyphCache& glyphCache() { return m_glyphCache; }
    CachedGlyph& storeEmpty(GlyphKey key);

private:
    void init();
    void addGlyphAtlas();
    std::shared_ptr<MVFont> makeFallback(const std::shared_ptr<MVDataSourceFactory>& factory);
    void prepareShaper(std::int32_t script);
    // The pair's kerning from the face at a pixel size, hint correction included.
    float faceKerning(std::uint32_t left, std::uint32_t right, std::uint32_t pixels);

    FallbackSet m_fallbacks;
    std::weak_ptr<MVFont> m_primaryFallback;
    std::unordered_map<std::string, std::weak_ptr<MVFont>> m_namedFallbacks;
    GlyphCache m_glyphCache;
    std::unordered_map<std::uint32_t, FontMetrics> m_metrics;
    KerningCache m_kerningCache;
    std::shared_ptr<MVDataSource> m_data;
    std::shared_ptr<FontFace> m_face;
    std::string m_name;
    std::string m_fallbackName;
    std::unordered_set<std::uint32_t> m_symbols;
    float m_lineHeight = 0.0f;
    float m_renderScale = 0.0f;
    float m_glyphScale = 1.0f;
    renderer::api::IDevice* m_device = nullptr;
    FontManager* m_manager = nullptr;
    std::vector<std::unique_ptr<ScriptShaper>> m_shapers;
};

} // namespace F2
