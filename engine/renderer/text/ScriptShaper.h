#pragma once

#include <array>
#include <cstdint>
#include <hb.h>
#include <memory>
#include <vector>

namespace F2 {

class MVFont;

// A script that needs shaping: its ISO 15924 tag, its code point range and the base of its glyph codes (a
// shaped glyph is the base plus its glyph index).
struct ComplexScript {
    char tag[5];
    char32_t first;
    char32_t last;
    std::uint32_t glyphCodeBase;
};

inline constexpr std::array<ComplexScript, 4> kComplexScripts = {{
    {"Deva", 0x0900, 0x097F, 0x10000000},
    {"Thai", 0x0E01, 0x0E5B, 0x11000000},
    {"Beng", 0x0980, 0x09FF, 0x12000000},
    {"Arab", 0x0600, 0x06FF, 0x13000000},
}};

// The font that shapes and renders one script for a font, with its HarfBuzz font and a buffer prepared for
// the script's direction; made on the first run of the script and reused.
struct ScriptShaper {
    ScriptShaper() = default;
    ~ScriptShaper();
    ScriptShaper(const ScriptShaper&) = delete;
    ScriptShaper& operator=(const ScriptShaper&) = delete;

    std::shared_ptr<MVFont> font;
    hb_font_t* hbFont = nullptr;
    // Shapes on top of hbFont and remembers the glyph hbFont names for each code point of the script's range,
    // which HarfBuzz asks for several times per character; everything else it leaves to hbFont.
    hb_font_t* shapingFont = nullptr;
    char32_t firstCodePoint = 0;
    std::vector<std::uint32_t> nominalGlyphs; // per code point from firstCodePoint; kUnknownGlyph until asked
    static constexpr std::uint32_t kUnknownGlyph = 0xFFFFFFFF;
    hb_buffer_t* buffer = nullptr;
    // The plan for the buffer's settings on this font, made once rather than looked up at every run.
    hb_shape_plan_t* plan = nullptr;
    // Features only the positioning table has, switched off: the layout takes no positions from shaping, and
    // positioning never changes glyphs or clusters.
    std::vector<hb_feature_t> features;
    // Glyph indices whose codes are already in the face's overrides; a code always stands for the same index.
    std::vector<bool> recorded;
    std::int32_t direction = 4;
};

// The HarfBuzz horizontal direction of a script of the table: 4 left-to-right, 5 right-to-left.
std::int32_t scriptDirection(std::int32_t script);

} // namespace F2
