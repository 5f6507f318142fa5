#pragma once

#include "engine/io/MVDataSourceFactory.h"
#include "engine/renderer/text/MVFont.h"

#include <memory>
#include <string>

namespace F2 {

class MVDataSource;

// A bitmap font (the emoji): its glyphs come from images rather than a face. Without its bitmap configuration
// it is empty: it supplies no glyph, and a request stores an empty record.
class MVRasterFont : public MVFont {
public:
    explicit MVRasterFont(const std::string& name);

    const CachedGlyph* glyph(GlyphKey key) override;
    bool loadGlyph(GlyphKey key) override;
    bool hasGlyph(GlyphKey key) override;

    const std::string& rasterName() const { return m_rasterName; }

private:
    std::string m_rasterName;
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
