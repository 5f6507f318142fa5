#include "engine/renderer/text/MVRasterFont.h"

namespace F2 {

MVRasterFont::MVRasterFont(const std::string& name)
    : m_rasterName(name) {}

const CachedGlyph* MVRasterFont::glyph(GlyphKey key) {
    if (GlyphTable* table = glyphCache().find(key.pixelSize))
        if (const CachedGlyph* cached = table->find(key.codePoint))
            return cached;
    if (loadGlyph(key))
        return glyphCache().find(key.pixelSize)->find(key.codePoint);
    return &storeEmpty(key);
}

bool MVRasterFont::loadGlyph(GlyphKey) {
    return false;
}

bool MVRasterFont::hasGlyph(GlyphKey key) {
    const GlyphTable* table = glyphCache().find(key.pixelSize);
    return table && table->find(key.codePoint) && table->find(key.codePoint)->texture;
}

} // namespace F2
