#pragma once

#include "engine/renderer/text/PooledSortedMap.h"

#include <cstdint>
#include <ft2build.h>
#include <memory>
#include <unordered_map>
#include FT_FREETYPE_H

namespace F2 {

class MVDataSource;

// The side-bearing changes hinting made to a glyph (26.6 fixed point), as FreeType reports them.
struct HintDeltas {
    std::int32_t lsbDelta = 0;
    std::int32_t rsbDelta = 0;
};

using HintDeltaTable = PooledSortedMap<HintDeltas, 64, 64>;

// A FreeType face reading its font through a data source, which it keeps alive. One per data-bearing font.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Null without data or when FreeType refuses it ("Failed to create FreeType face").
    static std::shared_ptr<FontFace> create(std::shared_ptr<MVDataSource> data);

    // The process's FreeType library, made once.
    static FT_Library library();

    FT_Face face() const { return m_face; }
    // Sets the size on the face unless it is already the current one; false when FreeType refuses it.
    bool setPixelSize(std::uint32_t pixels);
    std::uint32_t currentPixelSize() const { return m_currentPixelSize; }
    std::uint32_t glyphCount() const;

    // Shaped glyph codes and the glyph indices they stand for, consulted before the character map.
    std::unordered_map<std::uint32_t, std::uint32_t>& glyphIndexOverrides() { return m_overrides; }
    const std::unordered_map<std::uint32_t, std::uint32_t>& glyphIndexOverrides() const {
        return m_overrides;
    }
    // The glyph index of a code point: the overrides first, then the character map; 0 when the face lacks it.
    std::uint32_t glyphIndexOf(std::uint32_t codePoint) const;

    // Per raster size, per glyph index.
    bool hasHintDeltas(std::uint32_t pixelSize) const { return m_hintDeltas.find(pixelSize) != nullptr; }
    const HintDeltas* findHintDeltas(std::uint32_t pixelSize, std::uint32_t glyphIndex) const;
    void storeHintDeltas(std::uint32_t pixelSize, std::uint32_t glyphIndex, HintDeltas deltas);
    void clearHintDeltas();
    // Grows whenever a stored delta is added, changed or cleared: what was worked out from them is stale.
    std::uint32_t hintDeltaRevision() const { return m_hintDeltaRevision; }

    // The glyph of U+0020, or of "O" for a monospace font: its advance is the space advance of the metrics.
    std::uint32_t referenceGlyph() const { return m_referenceGlyph; }
    void setReferenceGlyph(std::uint32_t index) { m_referenceGlyph = index; }
    bool monospace() const { return m_monospace; }
    void setMonospace(bool monospace) { m_monospace = monospace; }

private:
    FontFace() = default;

    static unsigned long readStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                    unsigned long count);
    static void closeStream(FT_Stream stream);

    FT_Face m_face = nullptr;
    std::uint32_t m_currentPixelSize = 0;
    std::unordered_map<std::uint32_t, std::uint32_t> m_overrides;
    PooledSortedMap<HintDeltaTable, 32, 32> m_hintDeltas;
    std::uint32_t m_hintDeltaRevision = 0;
    std::uint32_t m_referenceGlyph = 0;
    FT_StreamRec m_stream{};
    FT_Open_Args m_openArgs{};
    bool m_monospace = false;
    std::shared_ptr<MVDataSource> m_data;
};

} // namespace F2
