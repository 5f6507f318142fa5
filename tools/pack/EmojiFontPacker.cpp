#include "tools/pack/EmojiFontPacker.h"

#include "engine/io/PackWriter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <ft2build.h>
#include <functional>
#include FT_FREETYPE_H
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <unicode/uchar.h>
#include <webp/encode.h>

namespace F2::pack {

struct EmojiFontPacker::Square {
    char32_t codePoint = 0;
    std::vector<std::uint8_t> texels;
};

namespace {

// Between two images, so that filtering at one's edge never reaches the next.
constexpr int kGap = 2;
constexpr int kMaxAtlasWidth = 2048;
// Rows 0-2 transparent, 3-6 white, 7-10 black: the block the canvas draws its solid images from.
constexpr int kLookupWidth = 3;
constexpr int kLookupHeight = 11;

class FreeTypeFace {
public:
    explicit FreeTypeFace(const std::filesystem::path& file) {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        if (FT_New_Face(m_library, file.c_str(), 0, &m_face) != 0)
            m_face = nullptr;
    }
    explicit FreeTypeFace(const std::vector<std::uint8_t>& data) {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        if (FT_New_Memory_Face(m_library, data.data(), static_cast<FT_Long>(data.size()), 0, &m_face) != 0)
            m_face = nullptr;
    }
    ~FreeTypeFace() {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    FT_Face face() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

struct Strike {
    int side = 0; // of the square
    int top = 0;  // of the line in the square
    int ascender = 0;
};

// The glyph on a square of premultiplied RGBA texels, its baseline where the strike's is.
std::vector<std::uint8_t> squareOf(const FT_GlyphSlotRec& slot, const Strike& strike) {
    const int side = strike.side;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(side * side * 4), 0);
    const FT_Bitmap& bitmap = slot.bitmap;
    const int left = (side - static_cast<int>(slot.advance.x >> 6)) / 2 + slot.bitmap_left;
    const int y0 = strike.top + strike.ascender - slot.bitmap_top;
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        const int y = y0 + row;
        if (y < 0 || y >= side)
            continue;
        const std::uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
            const int x = left + column;
            if (x < 0 || x >= side)
                continue;
            const std::uint8_t* bgra = source + column * 4;
            std::uint8_t* texel = &texels[static_cast<std::size_t>((y * side + x) * 4)];
            texel[0] = bgra[2];
            texel[1] = bgra[1];
            texel[2] = bgra[0];
            texel[3] = bgra[3];
        }
    }
    return texels;
}

struct Placement {
    char32_t codePoint = 0;
    int size = 0;
    int x = 0;
    int y = 0;
    std::vector<std::uint8_t> pixels;
};

// Rows of images of one height; the first row starts right of the lookup block. Returns the height used.
int placeOnShelves(std::vector<Placement>& placements, int width) {
    int x = kLookupWidth + kGap;
    int y = 0;
    int shelfHeight = kLookupHeight;
    for (Placement& p : placements) {
        if (x + p.size > width) {
            x = 0;
            y += shelfHeight + kGap;
            shelfHeight = 0;
        }
        p.x = x;
        p.y = y;
        x += p.size + kGap;
        shelfHeight = std::max(shelfHeight, p.size);
    }
    return y + shelfHeight;
}

std::vector<std::uint8_t> lookupBlock() {
    std::vector<std::uint8_t> block(kLookupWidth * kLookupHeight * 4, 0);
    for (int row = 3; row < kLookupHeight; ++row)
        for (int column = 0; column < kLookupWidth; ++column) {
            std::uint8_t* texel = &block[static_cast<std::size_t>((row * kLookupWidth + column) * 4)];
            const std::uint8_t value = row < 7 ? 255 : 0;
            texel[0] = texel[1] = texel[2] = value;
            texel[3] = 255;
        }
    return block;
}

void blit(std::vector<std::uint8_t>& atlas, int atlasWidth, const std::vector<std::uint8_t>& pixels, int x,
          int y, int width, int height) {
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * width * 4), width * 4,
                    atlas.begin() + static_cast<std::ptrdiff_t>(((y + row) * atlasWidth + x) * 4));
}

std::vector<std::uint8_t> encodeLosslessWebp(const std::vector<std::uint8_t>& rgba, int width, int height) {
    WebPConfig config;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 6))
        return {};
    WebPPicture picture;
    if (!WebPPictureInit(&picture))
        return {};
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    WebPMemoryWriter memory;
    WebPMemoryWriterInit(&memory);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &memory;
    std::vector<std::uint8_t> bytes;
    if (WebPPictureImportRGBA(&picture, rgba.data(), width * 4) && WebPEncode(&config, &picture))
        bytes.assign(memory.mem, memory.mem + memory.size);
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&memory);
    return bytes;
}

// Runs `task(i)` for i < count on a few threads.
void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            task(i);
    };
    std::vector<std::thread> threads;
    const std::size_t extra = std::min<std::size_t>(std::max(std::thread::hardware_concurrency(), 1u), 8) - 1;
    for (std::size_t t = 0; t < extra && t + 1 < count; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

bool EmojiFontPacker::fail(std::string message) {
    m_error = std::move(message);
    return false;
}

bool EmojiFontPacker::isPackedCodePoint(char32_t c) {
    if (c < 0xA0)
        return false; // digits, '#' and '*' are keycap bases: text
    if (c >= 0x200B && c <= 0x200F)
        return false; // joiners and marks
    if (c == 0x20E3 || (c >= 0xFE00 && c <= 0xFE0F))
        return false; // the keycap mark and the variation selectors
    if (c >= 0xE0000 && c <= 0xE007F)
        return false; // tags of subdivision flags
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000)
        return false; // private use: the font's own names for sequences
    return true;
}

bool EmojiFontPacker::isEmojiByDefault(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_PRESENTATION) != 0;
}

std::vector<std::uint8_t> EmojiFontPacker::downscale(const std::vector<std::uint8_t>& premultiplied, int from,
                                                     int to) {
    // Each target texel covers `ratio` source texels a side; edge texels count by the share they cover.
    const double ratio = static_cast<double>(from) / to;
    struct Tap {
        int source;
        double weight;
    };
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    for (int t = 0; t < to; ++t) {
        const double begin = t * ratio;
        const double end = (t + 1) * ratio;
        for (int s = static_cast<int>(begin); s < from && s < end; ++s) {
            const double weight = std::min<double>(s + 1, end) - std::max<double>(s, begin);
            if (weight > 0.0)
                taps[static_cast<std::size_t>(t)].push_back({s, weight});
        }
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(to * to * 4), 0);
    for (int ty = 0; ty < to; ++ty)
        for (int tx = 0; tx < to; ++tx) {
            double sum[4] = {0, 0, 0, 0};
            double area = 0.0;
            for (const Tap& v : taps[static_cast<std::size_t>(ty)])
                for (const Tap& h : taps[static_cast<std::size_t>(tx)]) {
                    const double weight = v.weight * h.weight;
                    const std::uint8_t* texel =
                        &premultiplied[static_cast<std::size_t>((v.source * from + h.source) * 4)];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += texel[c] * weight;
                    area += weight;
                }
            std::uint8_t* pixel = &out[static_cast<std::size_t>((ty * to + tx) * 4)];
            const double alpha = area > 0.0 ? sum[3] / area : 0.0;
            pixel[3] = static_cast<std::uint8_t>(std::lround(std::min(alpha, 255.0)));
            if (pixel[3] == 0)
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint8_t>(std::lround(std::min(255.0, sum[c] * 255.0 / sum[3])));
        }
    return out;
}

std::string EmojiFontPacker::symbolSetOf(const std::set<char32_t>& codePoints) {
    std::string text;
    for (auto it = codePoints.begin(); it != codePoints.end();) {
        const char32_t first = *it;
        char32_t last = first;
        while (++it != codePoints.end() && *it == last + 1)
            last = *it;
        if (!text.empty())
            text += ';';
        text += first == last ? fmt::format("{}", static_cast<std::uint32_t>(first))
                              : fmt::format("{}-{}", static_cast<std::uint32_t>(first),
                                            static_cast<std::uint32_t>(last));
    }
    return text;
}

bool EmojiFontPacker::yieldingFaceConfig(const PackWriter& writer, const std::string& entry,
                                         const std::set<char32_t>& yielded, std::vector<Entry>& out) {
    const std::vector<std::uint8_t>* data = writer.entry(entry);
    if (!data)
        return true;
    const FreeTypeFace font(*data);
    FT_Face face = font.face();
    if (!face)
        return fail("cannot open the face '" + entry + "'");
    // The face's own code points less the yielded ones: an empty set would mean every code point.
    std::set<char32_t> kept;
    bool yields = false;
    FT_UInt index = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index)) {
        if (yielded.count(static_cast<char32_t>(c)))
            yields = true;
        else
            kept.insert(static_cast<char32_t>(c));
    }
    if (!yields || kept.empty())
        return true;

    std::string stem = std::filesystem::path(entry).filename().string();
    if (const auto dot = stem.rfind('.'); dot != std::string::npos)
        stem.resize(dot);
    const std::string configEntry = "font" + stem + "cfg.txt";
    std::string text;
    if (const std::vector<std::uint8_t>* existing = writer.entry(configEntry)) {
        text.assign(existing->begin(), existing->end());
        if (!text.empty() && text.back() != '\n')
            text += '\n';
    }
    text += "// Emoji come from the bitmap font \"" + m_fontName + "\".\n";
    text += "symbolset>" + symbolSetOf(kept) + "\n";
    out.emplace_back(configEntry, bytesOf(text));
    return true;
}

bool EmojiFontPacker::addEmoji(PackWriter& writer, const std::filesystem::path& fontFile) {
    m_glyphCount = 0;
    m_atlasWidth = m_atlasHeight = 0;
    if (m_sizes.empty() || !std::is_sorted(m_sizes.begin(), m_sizes.end()) || m_sizes.front() < 1)
        return fail("emoji sizes must be positive and ascending");

    const FreeTypeFace font(fontFile);
    FT_Face face = font.face();
    if (!face)
        return fail("cannot open the emoji font '" + fontFile.string() + "'");
    if (!FT_HAS_COLOR(face) || face->num_fixed_sizes < 1)
        return fail("'" + fontFile.string() + "' has no colour bitmap strikes");
    int largest = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].y_ppem > face->available_sizes[largest].y_ppem)
            largest = i;
    if (FT_Select_Size(face, largest) != 0)
        return fail("cannot select a strike of '" + fontFile.string() + "'");

    // The square holds the strike's whole line height and its widest advance; the line is centred in it.
    Strike strike;
    strike.ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = strike.ascender - static_cast<int>(face->size->metrics.descender >> 6);
    strike.side = std::max<int>(lineHeight, face->available_sizes[largest].width);
    if (strike.side < 1)
        return fail("the strike of '" + fontFile.string() + "' has no size");
    strike.top = (strike.side - lineHeight) / 2;

    std::vector<Square> squares;
    FT_UInt index = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index)) {
        const auto codePoint = static_cast<char32_t>(c);
        if (!isPackedCodePoint(codePoint) || (!m_only.empty() && !m_only.count(codePoint)))
            continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP || bitmap.pixel_mode != FT_PIXEL_MODE_BGRA ||
            bitmap.width == 0 || bitmap.rows == 0)
            continue;
        squares.push_back({codePoint, squareOf(*slot, strike)});
    }
    if (squares.empty())
        return fail("'" + fontFile.string() + "' has none of the emoji asked for");

    std::vector<Entry> entries;
    std::vector<const Square*> inAtlas;
    std::vector<const Square*> remote;
    for (const Square& square : squares)
        (m_atlasSet.empty() || m_atlasSet.count(square.codePoint) ? inAtlas : remote).push_back(&square);
    if (!inAtlas.empty() && !addAtlas(writer, inAtlas, strike.side, entries))
        return false;

    // The others, one image each, named by the descriptor: size → code point → {"webp": entry}.
    std::vector<std::vector<std::uint8_t>> images(m_sizes.size() * remote.size());
    forEachInParallel(images.size(), [&](std::size_t i) {
        const int size = m_sizes[i / remote.size()];
        images[i] =
            encodeLosslessWebp(downscale(remote[i % remote.size()]->texels, strike.side, size), size, size);
    });
    nlohmann::ordered_json descriptor = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = m_sizes[i / remote.size()];
        const auto codePoint = static_cast<std::uint32_t>(remote[i % remote.size()]->codePoint);
        if (images[i].empty())
            return fail(fmt::format("cannot encode the emoji {:X} as WebP", codePoint));
        const std::string name = fmt::format("{}/{}/{}.webp", m_fontName, size, codePoint);
        descriptor[std::to_string(size)][std::to_string(codePoint)] = {{"webp", name}};
        entries.emplace_back(name, std::move(images[i]));
    }

    std::string config = "Symbols:";
    for (const Square* square : inAtlas)
        config += fmt::format(" {}", static_cast<std::uint32_t>(square->codePoint));
    config += "\nSizes:";
    for (int size : m_sizes)
        config += fmt::format(" {}", size);
    // The share of the image below the baseline.
    config += fmt::format("\nBaseline: {:.4f}\n",
                          static_cast<double>(strike.side - strike.top - strike.ascender) / strike.side);
    if (!remote.empty()) {
        const std::string descriptorEntry = m_fontName + "_descriptor.json";
        config += "Remote Config: " + descriptorEntry + "\n";
        entries.emplace_back(descriptorEntry, bytesOf(descriptor.dump()));
    }
    entries.emplace_back(m_fontName + "_font.cfg", bytesOf(config));

    std::set<char32_t> yielded;
    for (const Square& square : squares)
        if (isEmojiByDefault(square.codePoint))
            yielded.insert(square.codePoint);
    for (const std::string& entry : m_yielding)
        if (!yieldingFaceConfig(writer, entry, yielded, entries))
            return false;

    // Nothing is changed before here, so that a failure leaves the pack as it was.
    for (auto& [name, bytes] : entries) {
        writer.removeEntry(name);
        if (!writer.addBytes(name, std::move(bytes)))
            return fail(writer.error());
    }
    m_glyphCount = squares.size();
    m_atlasGlyphCount = inAtlas.size();
    return true;
}

bool EmojiFontPacker::addAtlas(const PackWriter& writer, const std::vector<const Square*>& squares, int side,
                               std::vector<Entry>& out) {
    // Largest images first, on a texture about square up to the widest atlas.
    std::vector<Placement> placements;
    double area = 0.0;
    for (auto size = m_sizes.rbegin(); size != m_sizes.rend(); ++size)
        for (const Square* square : squares) {
            placements.push_back({square->codePoint, *size, 0, 0, downscale(square->texels, side, *size)});
            area += static_cast<double>(*size + kGap) * (*size + kGap);
        }
    int width = 64;
    while (width < kMaxAtlasWidth && static_cast<double>(width) * width < area)
        width *= 2;
    width = std::max(width, kLookupWidth + kGap + m_sizes.back());
    const int shelvesHeight = placeOnShelves(placements, width);
    // Sides a multiple of 4, so that the atlas can be kept block-compressed.
    width = (width + 3) / 4 * 4;
    const int height = (shelvesHeight + 3) / 4 * 4;

    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(width) * height * 4, 0);
    blit(atlas, width, lookupBlock(), 0, 0, kLookupWidth, kLookupHeight);
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    items.push_back({{"name", "LOOKUP"}, {"x", 0}, {"y", 0}, {"w", kLookupWidth}, {"h", kLookupHeight}});
    for (const Placement& p : placements) {
        blit(atlas, width, p.pixels, p.x, p.y, p.size, p.size);
        const auto name =
            fmt::format("{}/{}/{}", m_fontName, static_cast<std::uint32_t>(p.codePoint), p.size);
        items.push_back({{"name", name}, {"x", p.x}, {"y", p.y}, {"w", p.size}, {"h", p.size}});
    }
    std::vector<std::uint8_t> webp = encodeLosslessWebp(atlas, width, height);
    if (webp.empty())
        return fail("cannot encode the emoji atlas as WebP");

    // The atlas description, extended when the pack already has one.
    nlohmann::ordered_json atlases = nlohmann::ordered_json::object();
    if (const std::vector<std::uint8_t>* existing = writer.entry("atlasses.json")) {
        atlases = nlohmann::ordered_json::parse(existing->begin(), existing->end(), nullptr, false);
        if (!atlases.is_object())
            return fail("the pack's atlasses.json is not a JSON object");
    }
    atlases[m_atlasName] = std::move(items);
    out.emplace_back(m_atlasName + ".webp", std::move(webp));
    out.emplace_back("atlasses.json", bytesOf(atlases.dump()));
    m_atlasWidth = width;
    m_atlasHeight = height;
    return true;
}

std::optional<std::set<char32_t>> EmojiFontPacker::readCodePointList(const std::string& text) {
    std::set<char32_t> codePoints;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) {
            const auto dash = word.find('-');
            char* end = nullptr;
            const unsigned long first = std::strtoul(word.c_str(), &end, 16);
            unsigned long last = first;
            if (dash != std::string::npos && end == word.c_str() + dash)
                last = std::strtoul(word.c_str() + dash + 1, &end, 16);
            if (end != word.c_str() + word.size() || last < first || last > 0x10FFFF)
                return std::nullopt;
            for (unsigned long c = first; c <= last; ++c)
                codePoints.insert(static_cast<char32_t>(c));
        }
    }
    return codePoints;
}

} // namespace F2::pack
