#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace F2::pack {

class PackWriter;

// Packs the emoji of a colour bitmap font (CBDT/CBLC strikes, as FreeType loads them with FT_LOAD_COLOR) as
// the bitmap font reads them, every single-code-point emoji as square images of each size:
// - those chosen for the atlas in one atlas image (a lossless WebP with the lookup block at its top-left
//   corner, items "<font>/<code point>/<size>") with its member of "atlasses.json";
// - the others as WebP entries of their own ("<font>/<size>/<code point>.webp"), named by the font's
//   descriptor "<font>_descriptor.json", which the bitmap font loads on first use;
// - the font's "<font>_font.cfg" naming the atlas's code points, the sizes, the baseline and the descriptor.
// Sequences (joiners, flags, keycaps, skin tones) have no key of their own there, so only their parts are
// packed.
//
// Faces of the pack named with setYieldingFaces() that have glyphs for packed code points drawn as emoji by
// default get a configuration whose symbol set leaves those out, so that the fallback chain reaches the
// bitmap font for them.
class EmojiFontPacker {
public:
    void setFontName(std::string name) { m_fontName = std::move(name); }
    void setAtlasName(std::string name) { m_atlasName = std::move(name); }
    // Pixel sizes of the square images; ascending.
    void setSizes(std::vector<int> sizes) { m_sizes = std::move(sizes); }
    // Packs only these code points (of those the font has); empty: every emoji of the font.
    void setCodePoints(std::set<char32_t> codePoints) { m_only = std::move(codePoints); }
    // The code points kept in the atlas; empty: all of them.
    void setAtlasCodePoints(std::set<char32_t> codePoints) { m_atlasSet = std::move(codePoints); }
    // Pack entries of faces ("fonts/DejaVuSans.ttf"); the configuration is named after the file
    // ("fontDejaVuSanscfg.txt"). An entry the pack lacks is skipped.
    void setYieldingFaces(std::vector<std::string> entries) { m_yielding = std::move(entries); }

    // Renders the font and adds the atlas, its description and the configurations to `writer`. An
    // "atlasses.json" or face configuration already there is extended.
    bool addEmoji(PackWriter& writer, const std::filesystem::path& fontFile);

    // What the last addEmoji packed.
    std::size_t glyphCount() const { return m_glyphCount; }
    std::size_t atlasGlyphCount() const { return m_atlasGlyphCount; }
    int atlasWidth() const { return m_atlasWidth; }
    int atlasHeight() const { return m_atlasHeight; }
    const std::string& error() const { return m_error; }

    // Whether the font's code point is packed: an emoji, not a text character, joiner, selector or tag.
    static bool isPackedCodePoint(char32_t codePoint);
    // Whether a face of text gives the code point up to the bitmap font: it is drawn as an emoji by default.
    static bool isEmojiByDefault(char32_t codePoint);
    // A square of premultiplied RGBA texels (side `from`) reduced to side `to` by area averaging, as straight
    // RGBA.
    static std::vector<std::uint8_t> downscale(const std::vector<std::uint8_t>& premultiplied, int from,
                                               int to);
    // Code points in hexadecimal, one or a range "first-last" a word; "#" starts a comment. Null when a
    // word is not one.
    static std::optional<std::set<char32_t>> readCodePointList(const std::string& text);
    // The code points as a symbol set: ranges "a-b" and single code points, separated by ";".
    static std::string symbolSetOf(const std::set<char32_t>& codePoints);

private:
    bool fail(std::string message);
    using Entry = std::pair<std::string, std::vector<std::uint8_t>>;
    // One glyph of the strike on a square of premultiplied RGBA texels.
    struct Square;
    // Appends the atlas image and the extended atlas description to `out`.
    bool addAtlas(const PackWriter& writer, const std::vector<const Square*>& squares, int side,
                  std::vector<Entry>& out);
    // Appends the configuration of a face that has some of the `yielded` code points to `out`.
    bool yieldingFaceConfig(const PackWriter& writer, const std::string& entry,
                            const std::set<char32_t>& yielded, std::vector<Entry>& out);

    std::string m_fontName = "emoji";
    std::string m_atlasName = "atlas_emoji1";
    std::vector<int> m_sizes = {24, 56};
    std::set<char32_t> m_only;
    std::set<char32_t> m_atlasSet;
    std::vector<std::string> m_yielding;
    std::size_t m_glyphCount = 0;
    std::size_t m_atlasGlyphCount = 0;
    int m_atlasWidth = 0;
    int m_atlasHeight = 0;
    std::string m_error;
};

} // namespace F2::pack
