#include "engine/renderer/text/MVRasterFont.h"

#include "engine/base/AppContext.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/ImageLoader.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/text/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace F2 {
namespace {

constexpr std::int32_t kShelfGap = 2;
constexpr std::int32_t kTextureSide = 256;
// Emoji are drawn 15 % larger than the text size.
constexpr float kEmojiEnlargement = 1.15f;
constexpr float kEmojiBaselineFactor = 0.825f;

std::string readResource(const std::string& name) {
    ResourceManager* resources = AppContext::resources();
    if (!resources)
        return {};
    const auto source = resources->open(name);
    return source ? source->readAll() : std::string();
}

std::uint16_t texelFraction(std::int32_t position, std::int32_t side) {
    return position < side ? static_cast<std::uint16_t>(position * 32768 / side) : 0x7FFF;
}

} // namespace

RemoteGlyphSet::RemoteGlyphSet(renderer::api::IDevice* device, const json::JsonValue& descriptor,
                               std::set<std::int32_t>& symbols)
    : m_device(device) {
    for (const auto& [sizeText, codePoints] : descriptor.asObject()) {
        const auto size = static_cast<std::uint32_t>(std::atoi(sizeText.c_str()));
        if (m_paths.count(size))
            continue; // the first member of a size wins
        auto& paths = m_paths[size];
        for (const auto& [codePointText, entry] : codePoints.asObject()) {
            const auto codePoint = static_cast<std::uint32_t>(std::atoi(codePointText.c_str()));
            paths.try_emplace(codePoint, entry.get("webp").asString());
            symbols.insert(static_cast<std::int32_t>(codePoint));
        }
    }
}

RemoteGlyphSet::~RemoteGlyphSet() {
    for (renderer::api::ITexture2D* texture : m_textures)
        if (m_device)
            m_device->releaseTexture(texture);
}

const RemoteGlyphRegion* RemoteGlyphSet::region(std::uint32_t size, std::uint32_t codePoint) {
    const auto sized = m_paths.find(size);
    if (sized == m_paths.end())
        return nullptr;
    const auto path = sized->second.find(codePoint);
    if (path == sized->second.end())
        return nullptr;
    const auto d = static_cast<std::int32_t>(size);

    const bool fitsShelf = m_shelfX + d <= m_side;
    const bool fitsBelow = m_shelfY + m_shelfHeight + kShelfGap + d <= m_side;
    if (m_textures.empty() || (!fitsShelf && !fitsBelow)) {
        m_shelfX = m_shelfY = m_shelfHeight = 0;
        m_side = std::max(d, kTextureSide);
        if (!m_device)
            return nullptr;
        renderer::api::TextureDescription desc;
        desc.width = static_cast<std::uint32_t>(m_side);
        desc.height = static_cast<std::uint32_t>(m_side);
        desc.format = renderer::api::PixelFormat::RGBA8;
        desc.usage = renderer::api::ResourceUsage::Stream;
        desc.cpuAccess = renderer::api::CpuAccess::Write;
        renderer::api::ITexture2D* texture = m_device->createTexture2D(desc);
        if (!texture)
            return nullptr;
        m_textures.push_back(texture);
    }
    if (m_shelfX + d > m_side) {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight + kShelfGap;
        m_shelfHeight = 0;
    }
    m_shelfHeight = std::max(m_shelfHeight, d);

    RemoteGlyphRegion& region = m_regions.emplace_back();
    region.texture = m_textures.back();
    region.width = region.height = static_cast<std::uint16_t>(d);
    region.texLeft = texelFraction(m_shelfX, m_side);
    region.texTop = texelFraction(m_shelfY, m_side);
    const std::uint16_t extent = d < m_side ? static_cast<std::uint16_t>(d * 32768 / m_side) : 0x7FFF;
    region.texRight = static_cast<std::uint16_t>(region.texLeft + extent);
    region.texBottom = static_cast<std::uint16_t>(region.texTop + extent);

    std::weak_ptr<bool> alive = m_alive;
    renderer::api::ITexture2D* texture = region.texture;
    const std::int32_t x = m_shelfX;
    const std::int32_t y = m_shelfY;
    renderer::ImageLoader::loadImageAsync(
        path->second, [alive, texture, x, y](std::unique_ptr<renderer::Image> image, bool) {
            if (alive.lock() && image && image->isUsable())
                image->uploadTo(texture, x, y);
        });
    m_shelfX += d + kShelfGap;
    return &region;
}

MVRasterFont::MVRasterFont(const std::string& name, renderer::api::IDevice* device)
    : m_rasterName(name)
    , m_device(device) {
    readConfig();
    if (m_rasterName == "emoji")
        m_baseline *= kEmojiBaselineFactor;
}

MVRasterFont::~MVRasterFont() = default;

void MVRasterFont::readConfig() {
    const std::string text = readResource(m_rasterName + "_font.cfg");
    if (text.empty())
        return;
    const auto numbers = [](const std::string& rest) {
        std::vector<std::int32_t> values;
        for (const std::string& token : splitStringByChar(rest, ' '))
            values.push_back(std::atoi(token.c_str()));
        return values;
    };
    for (const std::string& line : splitStringByChar(text, '\n')) {
        if (startsWith(line, "Symbols: ")) {
            for (std::int32_t codePoint : numbers(line.substr(9)))
                m_symbols.insert(codePoint);
        } else if (startsWith(line, "Sizes: ")) {
            for (std::int32_t size : numbers(line.substr(7)))
                m_sizes.push_back(size);
            std::sort(m_sizes.begin(), m_sizes.end());
        } else if (startsWith(line, "Baseline: ")) {
            m_baseline = stringToFloat(line.c_str() + 10);
        } else if (startsWith(line, "Remote Config: ")) {
            const std::string descriptor = readResource(line.substr(15));
            if (descriptor.empty())
                continue;
            bool ok = false;
            const json::JsonValue value = json::parseString(descriptor, &ok);
            m_descriptor = std::make_unique<RemoteGlyphSet>(m_device, value, m_symbols);
        }
    }
}

bool MVRasterFont::hasGlyph(GlyphKey key) {
    return m_symbols.count(static_cast<std::int32_t>(key.codePoint)) != 0;
}

const CachedGlyph* MVRasterFont::glyph(GlyphKey key) {
    if (GlyphTable* table = glyphCache().find(key.pixelSize))
        if (const CachedGlyph* cached = table->find(key.codePoint))
            return cached;
    if (hasGlyph(key) && loadGlyph(key))
        return glyphCache().find(key.pixelSize)->find(key.codePoint);
    return &storeEmpty(key);
}

bool MVRasterFont::loadGlyph(GlyphKey key) {
    const float scale = renderScale();
    if (scale <= 0.0f || m_sizes.empty())
        return false;
    const auto want = static_cast<std::uint32_t>(static_cast<float>(key.pixelSize) * scale);
    const auto chosen = std::find_if(m_sizes.begin(), m_sizes.end(), [want](std::int32_t size) {
        return size >= static_cast<std::int64_t>(want);
    });
    const std::int32_t imageSize = chosen != m_sizes.end() ? *chosen : m_sizes.back();

    renderer::api::ITexture2D* texture = nullptr;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::uint16_t rect[4] = {0, 0, 0, 0};
    const std::string imageName = fmt::format("{0}:{1}:{2}", m_rasterName, key.codePoint, imageSize);
    renderer::AtlasManager* atlases = renderer::AtlasManager::current();
    if (const renderer::Sprite* sprite =
            atlases ? atlases->getImage(imageName, {}, false, 0, 0, 0) : nullptr) {
        texture = sprite->texture;
        w = static_cast<std::uint32_t>(sprite->width);
        h = static_cast<std::uint32_t>(sprite->height);
        rect[0] = sprite->uLeft;
        rect[1] = sprite->vTop;
        rect[2] = sprite->uRight;
        rect[3] = sprite->vBottom;
    } else if (const RemoteGlyphRegion* region =
                   m_descriptor ? m_descriptor->region(static_cast<std::uint32_t>(imageSize), key.codePoint)
                                : nullptr) {
        texture = region->texture;
        w = region->width;
        h = region->height;
        rect[0] = region->texLeft;
        rect[1] = region->texTop;
        rect[2] = region->texRight;
        rect[3] = region->texBottom;
    } else {
        return false;
    }
    if (h == 0)
        return false;

    const std::uint32_t width = (w * want) / h;
    const float divisor = m_rasterName == "emoji" ? scale / kEmojiEnlargement : scale;
    const float wantPixels = static_cast<float>(want);
    CachedGlyph& record = glyphCache().findOrInsert(key.pixelSize).insert(key.codePoint);
    record = CachedGlyph{};
    record.glyphIndex = key.codePoint;
    record.codePoint = key.codePoint;
    record.texture = texture;
    record.texLeft = rect[0];
    record.texTop = rect[1];
    record.texRight = rect[2];
    record.texBottom = rect[3];
    record.inkLeft = 0.0f;
    record.inkTop = (m_baseline - 1.0f) * wantPixels / divisor;
    record.inkRight = static_cast<float>(width) / divisor;
    record.inkBottom = m_baseline * wantPixels / divisor;
    record.quadLeft = record.inkLeft;
    record.quadTop = record.inkTop;
    record.quadRight = record.inkRight;
    record.quadBottom = record.inkBottom;
    record.advance = std::ceil(static_cast<float>(width) / divisor);
    record.size = static_cast<float>(key.pixelSize);
    return true;
}

} // namespace F2
