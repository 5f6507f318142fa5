#include "engine/renderer/text/MVFont.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/MVInputFileStream.h"
#include "engine/io/ResourceManager.h"
#include "engine/platform/Folders.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/TextureAtlas.h"
#include "engine/renderer/text/FontFace.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/ScriptShaper.h"
#include "engine/text/UString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include FT_GLYPH_H

namespace F2 {
namespace {

constexpr float kEpsilon = 1.1920929e-7f; // 2^-23
constexpr std::int16_t kGlyphAtlasSize = 1024;

struct SharedGlyphState {
    std::vector<std::shared_ptr<renderer::TextureAtlas>> atlases;
    std::uint32_t generation = 0;
};

SharedGlyphState& sharedGlyphState() {
    static SharedGlyphState state;
    return state;
}

// A texel position as a 15-bit fraction; positions at or past the edge give 0x7FFF.
std::uint16_t texelCoordinate(std::int32_t texel, std::uint16_t scale) {
    const std::int64_t value = static_cast<std::int64_t>(texel) * scale;
    return value >= 0x8000 ? std::uint16_t{0x7FFF}
                           : static_cast<std::uint16_t>(std::max<std::int64_t>(value, 0));
}

// The file name of a path without its last extension: blanks trimmed, slashes and backslashes both separate.
std::string fontNameOfPath(const std::string& path) {
    const auto first = path.find_first_not_of(" \t\r\n");
    const auto last = path.find_last_not_of(" \t\r\n");
    std::string name = first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

} // namespace

std::vector<std::shared_ptr<renderer::TextureAtlas>>& MVFont::glyphAtlases() {
    return sharedGlyphState().atlases;
}

std::uint32_t MVFont::glyphCacheGeneration() {
    return sharedGlyphState().generation;
}

void MVFont::releaseGlyphAtlases() {
    sharedGlyphState().atlases.clear();
}

MVFont::MVFont() {
    init();
}

MVFont::MVFont(float lineHeight)
    : m_lineHeight(lineHeight) {
    init();
}

MVFont::MVFont(renderer::api::IDevice* device, FontManager* manager, const std::string& name,
               float lineHeight)
    : m_data(openFontData(name))
    , m_name(name)
    , m_device(device)
    , m_manager(manager) {
    init();
    loadConfig(lineHeight);
}

MVFont::MVFont(renderer::api::IDevice* device, FontManager* manager, const std::string& path,
               std::shared_ptr<MVDataSource> data, float lineHeight)
    : m_data(std::move(data))
    , m_name(fontNameOfPath(path))
    , m_device(device)
    , m_manager(manager) {
    init();
    loadConfig(lineHeight);
}

MVFont::~MVFont() = default;

void MVFont::init() {
    m_renderScale = 0.0f;
    m_glyphScale = 1.0f;
    m_shapers.clear();
    for (std::size_t i = 0; i < kComplexScripts.size(); ++i) {
        m_shapers.push_back(std::make_unique<ScriptShaper>());
        m_shapers.back()->direction = scriptDirection(static_cast<std::int32_t>(i));
    }
}

std::shared_ptr<MVDataSource> MVFont::openFontData(const std::string& name) {
    const auto sys = name.find("sys:");
    if (sys != std::string::npos) {
        const std::string path = platform::Folders::dataFolder() + name.substr(4) + ".ttf";
        return std::make_shared<MVInputFileStream>(path, 0, MVDataSource::kToEnd);
    }
    ResourceManager* resources = AppContext::resources();
    return resources ? resources->open(name + ".ttf") : nullptr;
}

std::uint32_t MVFont::pixelSize(float size) const {
    const float pixels = size < 0.0f ? -size : size * m_lineHeight;
    if (!std::isfinite(pixels) || pixels >= 4294967296.0f)
        return 0;
    return static_cast<std::uint32_t>(std::lround(pixels));
}

CachedGlyph& MVFont::storeEmpty(GlyphKey key) {
    CachedGlyph& record = m_glyphCache.findOrInsert(key.pixelSize).insert(key.codePoint);
    record = CachedGlyph{};
    return record;
}

void MVFont::addGlyphAtlas() {
    glyphAtlases().push_back(std::make_shared<renderer::TextureAtlas>(
        m_device, kGlyphAtlasSize, kGlyphAtlasSize, 4, renderer::TextureAtlas::Grey, true, false));
}

bool MVFont::loadGlyph(GlyphKey key) {
    if (!m_face)
        return false;
    FT_Face face = m_face->face();
    const float s = m_renderScale;
    const float k = m_glyphScale;
    const bool hinted = s > 0.0f && std::fabs(1.0f / s - 1.0f) <= kEpsilon && std::fabs(k - 1.0f) <= kEpsilon;
    const FT_Int32 flags = hinted ? (FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT)
                                  : (FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_AUTOHINT);

    const float rasterScale = std::ceil(s > 0.0f ? s : 1.0f);
    const auto raster =
        static_cast<std::uint32_t>(std::ceil(static_cast<float>(key.pixelSize) * rasterScale));
    if (raster == 0)
        return false;
    const float m = static_cast<float>(key.pixelSize) / static_cast<float>(raster) * k;
    if (!m_face->setPixelSize(raster))
        return false;

    const std::uint32_t index = m_face->glyphIndexOf(key.codePoint);
    if (index == 0 || FT_Load_Glyph(face, index, flags) != 0)
        return false;

    FT_GlyphSlot slot = face->glyph;
    m_face->storeHintDeltas(
        raster, index,
        {static_cast<std::int32_t>(slot->lsb_delta), static_cast<std::int32_t>(slot->rsb_delta)});
    const auto advancePixels = static_cast<float>(slot->advance.x >> 6);

    FT_Glyph copy = nullptr;
    if (FT_Get_Glyph(slot, &copy) != 0)
        return false;
    bool converted = true;
    if (copy->format != FT_GLYPH_FORMAT_BITMAP)
        converted = FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;

    std::int32_t left = 0, top = 0, width = 0, rows = 0;
    float quad[4] = {0, 0, 0, 0};
    float ink[4] = {1, 1, -1, -1};
    FT_Bitmap* bitmap = nullptr;
    if (converted && copy->format == FT_GLYPH_FORMAT_BITMAP) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(copy);
        bitmap = &bitmapGlyph->bitmap;
        left = bitmapGlyph->left;
        top = bitmapGlyph->top;
        width = static_cast<std::int32_t>(bitmap->width);
        rows = static_cast<std::int32_t>(bitmap->rows);
        const float l = static_cast<float>(left), t = static_cast<float>(top);
        const float w = static_cast<float>(width), r = static_cast<float>(rows);
        quad[0] = l - 1, quad[1] = -t - 1, quad[2] = l + w + 1, quad[3] = r - t + 1;
        ink[0] = l, ink[1] = -t, ink[2] = l + w, ink[3] = r - t;
    }

    CachedGlyph& record = m_glyphCache.findOrInsert(key.pixelSize).insert(key.codePoint);
    record = CachedGlyph{};
    record.codePoint = key.codePoint;
    record.glyphIndex = index;
    record.advance = std::ceil(advancePixels * m);
    record.size = static_cast<float>(key.pixelSize);
    record.quadLeft = quad[0] * m, record.quadTop = quad[1] * m, record.quadRight = quad[2] * m,
    record.quadBottom = quad[3] * m;
    record.inkLeft = ink[0] * m, record.inkTop = ink[1] * m, record.inkRight = ink[2] * m,
    record.inkBottom = ink[3] * m;

    if (!bitmap) {
        FT_Done_Glyph(copy);
        return true;
    }

    const std::int32_t regionWidth = width + 2;
    const std::int32_t regionHeight = rows + 2;
    if (glyphAtlases().empty())
        addGlyphAtlas();
    auto region = glyphAtlases().back()->allocate(regionWidth, regionHeight);
    if (!region.texture) {
        getLogger().debug("Allocating new font cache");
        addGlyphAtlas();
        region = glyphAtlases().back()->allocate(regionWidth, regionHeight);
        if (!region.texture) {
            getLogger().critical("Failed to allocate an atlas for the glyph");
            FT_Done_Glyph(copy);
            return false;
        }
    }

    const renderer::TextureAtlas& atlas = *glyphAtlases().back();
    record.texture = region.texture;
    record.texLeft = texelCoordinate(region.x, atlas.uScale());
    record.texTop = texelCoordinate(region.y, atlas.vScale());
    record.texRight = texelCoordinate(region.x + regionWidth, atlas.uScale());
    record.texBottom = texelCoordinate(region.y + regionHeight, atlas.vScale());

    std::vector<std::uint8_t> pixels(
        static_cast<std::size_t>(regionWidth) * static_cast<std::size_t>(regionHeight), 0);
    for (std::int32_t y = 0; y < rows; ++y) {
        const std::uint8_t* source = bitmap->buffer + static_cast<std::ptrdiff_t>(y) * bitmap->pitch;
        std::uint8_t* target = &pixels[static_cast<std::size_t>((y + 1) * regionWidth + 1)];
        if (bitmap->pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(target, source, static_cast<std::size_t>(width));
        } else if (bitmap->pixel_mode == FT_PIXEL_MODE_MONO) {
            for (std::int32_t x = 0; x < width; ++x)
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    region.texture->update(0, static_cast<std::uint32_t>(region.x), static_cast<std::uint32_t>(region.y),
                           static_cast<std::uint32_t>(regionWidth), static_cast<std::uint32_t>(regionHeight),
                           pixels.data(), 0);
    FT_Done_Glyph(copy);
    return true;
}

const CachedGlyph* MVFont::glyph(GlyphKey key) {
    if (key.codePoint == 0x30FB)
        key.codePoint = 0x2022;
    if (GlyphTable* table = m_glyphCache.find(key.pixelSize))
        if (const CachedGlyph* cached = table->find(key.codePoint))
            return cached;

    const std::uint32_t c = key.codePoint;
    // No face rasterises at zero pixels; asking the fallbacks would send them back here without end.
    if ((c < 0x20 && c != 0x09) || c == 0x7F || c == 0x200B || c == 0xFFFF || key.pixelSize == 0)
        return &storeEmpty(key);

    if (inSymbolSet(c) && loadGlyph(key))
        return m_glyphCache.find(key.pixelSize)->find(c);

    // Fonts that could not make this glyph themselves and are asking their fallbacks: one that is asked
    // again (a glyph too large for the atlas fails in every face) gives up instead of asking back.
    thread_local std::vector<const MVFont*> asking;
    const std::shared_ptr<MVFont> other = findFontFor(key);
    if (other && other.get() != this &&
        std::find(asking.begin(), asking.end(), other.get()) == asking.end()) {
        asking.push_back(this);
        const CachedGlyph source = *other->glyph(key);
        asking.pop_back();
        CachedGlyph& copy = m_glyphCache.findOrInsert(key.pixelSize).insert(c);
        copy = source;
        if (m_face && other->m_face && source.glyphIndex != 0)
            if (const HintDeltas* deltas = other->m_face->findHintDeltas(key.pixelSize, source.glyphIndex))
                m_face->storeHintDeltas(key.pixelSize, source.glyphIndex, *deltas);
        return &copy;
    }
    return &storeEmpty(key);
}

bool MVFont::hasGlyph(GlyphKey key) {
    if (GlyphTable* table = m_glyphCache.find(key.pixelSize))
        if (table->find(key.codePoint))
            return true;
    if (!inSymbolSet(key.codePoint) || !m_face)
        return false;
    return m_face->glyphIndexOf(key.codePoint) != 0;
}

float MVFont::kerning(std::uint32_t left, std::uint32_t right, float size) {
    const std::uint32_t pixels = pixelSize(size);
    if (pixels == 0 || left == 0 || right == 0)
        return 0.0f;
    // An answer stands while the face's hint deltas stay as they were; the glyphs it made present stay too.
    if (m_face)
        if (const float* cached = m_kerningCache.find(pixels, left, right, m_face->hintDeltaRevision()))
            return *cached;
    glyph(GlyphKey{left, pixels});
    glyph(GlyphKey{right, pixels});
    if (!m_face)
        return 0.0f;
    const float answer = faceKerning(left, right, pixels);
    m_kerningCache.store(pixels, left, right, m_face->hintDeltaRevision(), answer);
    return answer;
}

float MVFont::faceKerning(std::uint32_t left, std::uint32_t right, std::uint32_t pixels) {
    if (!m_face->setPixelSize(pixels) || m_face->monospace())
        return 0.0f;
    FT_Face face = m_face->face();
    // Shaped glyph codes lie past Unicode, where the character map has nothing.
    const std::uint32_t leftIndex = left <= 0x10FFFF ? FT_Get_Char_Index(face, left) : 0;
    const std::uint32_t rightIndex = right <= 0x10FFFF ? FT_Get_Char_Index(face, right) : 0;
    // Glyph 0 is never rendered, so it has no hint deltas, and it has no kerning pairs.
    if (leftIndex == 0 && rightIndex == 0)
        return 0.0f;
    std::int64_t correction = 0;
    if (m_face->hasHintDeltas(pixels)) {
        const HintDeltas* l = m_face->findHintDeltas(pixels, leftIndex);
        const HintDeltas* r = m_face->findHintDeltas(pixels, rightIndex);
        const std::int64_t d = (l ? l->rsbDelta : 0) - (r ? r->lsbDelta : 0);
        if (d >= 32)
            correction = -64;
        else if (d < -32)
            correction = 64;
    }
    if (FT_HAS_KERNING(face)) {
        FT_Vector vector{};
        if (FT_Get_Kerning(face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &vector) == 0)
            correction += vector.x;
    }
    return static_cast<float>(correction / 64);
}

const FontMetrics& MVFont::metrics(std::uint32_t pixels) {
    static const FontMetrics zero{};
    if (pixels == 0 || !m_face)
        return zero;
    const auto found = m_metrics.find(pixels);
    if (found != m_metrics.end())
        return found->second;
    if (!m_face->setPixelSize(pixels))
        return zero;
    FT_Face face = m_face->face();
    const FT_Int32 flags = m_face->monospace() ? FT_LOAD_DEFAULT : FT_LOAD_RENDER;
    if (FT_Load_Glyph(face, m_face->referenceGlyph(), flags) != 0) {
        getLogger().error("Failed to load space");
        return zero;
    }
    FontMetrics record;
    record.ascent = static_cast<float>(face->size->metrics.ascender >> 6);
    record.descent = static_cast<float>(face->size->metrics.descender / 64);
    record.height = record.ascent - record.descent;
    record.spaceAdvance = static_cast<float>(face->glyph->advance.x >> 6);
    return m_metrics.emplace(pixels, record).first->second;
}

float MVFont::textWidth(const UString& text, float size) {
    const std::uint32_t pixels = pixelSize(size);
    float width = 0.0f;
    const int n = text.length();
    for (int i = 0; i < n; ++i) {
        const std::uint32_t unit = text.unitAt(i);
        width += glyph(GlyphKey{unit, pixels})->advance;
        if (i + 1 < n)
            width += kerning(unit, text.unitAt(i + 1), size);
    }
    return width;
}

void MVFont::setScale(float renderScale) {
    if (m_renderScale == 0.0f) {
        m_renderScale = renderScale;
        return;
    }
    if (std::fabs(m_renderScale - renderScale) > kEpsilon) {
        m_glyphCache.clear();
        releaseGlyphAtlases();
        m_metrics.clear();
        m_kerningCache.clear();
        if (m_face)
            m_face->clearHintDeltas();
        ++sharedGlyphState().generation;
    }
    m_renderScale = renderScale;
}

} // namespace F2
