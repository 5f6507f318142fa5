#include "engine/renderer/images/TextureAtlas.h"

#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ITexture2D.h"

#include <algorithm>
#include <stb_rect_pack.h>

namespace F2::renderer {
namespace {

constexpr std::uint32_t kCellSize = 16;
constexpr std::int32_t kReservedColumns = 3;

struct FormatInfo {
    api::PixelFormat deviceFormat;
    std::int32_t bytesPerTexel;
    std::int32_t reservedRows;
};

FormatInfo formatInfo(std::int32_t pixelFormat) {
    switch (pixelFormat) {
    case TextureAtlas::GreyAlpha:
        return {api::PixelFormat::RG8, 2, 11};
    case TextureAtlas::Rgb:
        return {api::PixelFormat::RGB8, 3, 11};
    case TextureAtlas::Rgba:
        return {api::PixelFormat::RGBA8, 4, 11};
    default:
        return {api::PixelFormat::R8, 1, 3};
    }
}

std::uint16_t texelScale(std::int32_t size) {
    return size <= 1 ? 32767 : static_cast<std::uint16_t>(32768 / size);
}

// Rows 0-2 transparent, 3-6 white, 7-10 black (opaque where the format has alpha); a coverage page is all 0.
std::vector<std::uint8_t> reservedBlock(std::int32_t pixelFormat) {
    const FormatInfo info = formatInfo(pixelFormat);
    std::vector<std::uint8_t> block(
        static_cast<std::size_t>(kReservedColumns * info.reservedRows * info.bytesPerTexel), 0);
    if (pixelFormat == TextureAtlas::Grey)
        return block;
    const bool hasAlpha = pixelFormat == TextureAtlas::GreyAlpha || pixelFormat == TextureAtlas::Rgba;
    for (std::int32_t row = 3; row < info.reservedRows; ++row) {
        for (std::int32_t column = 0; column < kReservedColumns; ++column) {
            std::uint8_t* texel =
                &block[static_cast<std::size_t>((row * kReservedColumns + column) * info.bytesPerTexel)];
            const std::uint8_t value = row < 7 ? 255 : 0;
            for (std::int32_t channel = 0; channel < info.bytesPerTexel; ++channel)
                texel[channel] = value;
            if (hasAlpha)
                texel[info.bytesPerTexel - 1] = 255;
        }
    }
    return block;
}

} // namespace

std::int32_t TextureAtlas::reservedRows(std::int32_t pixelFormat) {
    return formatInfo(pixelFormat).reservedRows;
}

TextureAtlas::TextureAtlas(api::IDevice* device, std::int16_t width, std::int16_t height,
                           std::int16_t padding, std::int32_t pixelFormat, bool textureFlag, bool releasable)
    : m_device(device)
    , m_releasable(releasable)
    , m_padding(std::min<std::int16_t>(padding, 2))
    , m_uScale(texelScale(width))
    , m_vScale(texelScale(height)) {
    const FormatInfo info = formatInfo(pixelFormat);
    if (m_device) {
        api::TextureDescription desc;
        desc.width = static_cast<std::uint32_t>(std::max<std::int16_t>(width, 0));
        desc.height = static_cast<std::uint32_t>(std::max<std::int16_t>(height, 0));
        desc.mipLevels = 1;
        desc.layers = 1;
        desc.format = info.deviceFormat;
        desc.usage = api::ResourceUsage::Stream;
        desc.cpuAccess = api::CpuAccess::Write;
        desc.managed = textureFlag;
        m_texture = m_device->createTexture2D(desc);
    }

    const std::int32_t reservedWidth = m_padding + 2;
    const std::int32_t reservedHeight = m_padding + info.reservedRows - 1;
    if (m_releasable) {
        m_cells = std::make_unique<CellGridAllocator>(
            static_cast<std::uint32_t>(std::max<std::int16_t>(width, 0)),
            static_cast<std::uint32_t>(std::max<std::int16_t>(height, 0)), kCellSize);
        const auto place = m_cells->allocate(
            {0, 0, static_cast<std::uint32_t>(reservedWidth), static_cast<std::uint32_t>(reservedHeight)});
        if (place.width != 0) {
            m_reservedX = static_cast<std::int32_t>(place.x);
            m_reservedY = static_cast<std::int32_t>(place.y);
        }
    } else {
        m_nodes.resize(static_cast<std::size_t>(std::max<std::int16_t>(width, 1)));
        m_packer = std::make_unique<stbrp_context>();
        stbrp_init_target(m_packer.get(), width, height, m_nodes.data(), static_cast<int>(m_nodes.size()));
        stbrp_rect rect{};
        rect.w = reservedWidth;
        rect.h = reservedHeight;
        stbrp_pack_rects(m_packer.get(), &rect, 1);
        if (rect.was_packed) {
            m_reservedX = rect.x;
            m_reservedY = rect.y;
        }
    }

    if (m_texture && m_reservedX >= 0) {
        const std::vector<std::uint8_t> block = reservedBlock(pixelFormat);
        m_texture->update(0, static_cast<std::uint32_t>(m_reservedX), static_cast<std::uint32_t>(m_reservedY),
                          kReservedColumns, static_cast<std::uint32_t>(info.reservedRows), block.data(), 0);
    }
    m_regionCount = 0;
}

TextureAtlas::~TextureAtlas() {
    if (m_device && m_texture)
        m_device->releaseTexture(m_texture);
}

TextureAtlas::Region TextureAtlas::allocate(std::int32_t w, std::int32_t h) {
    if (w < 0 || h < 0)
        return {};
    const std::int32_t width = w + m_padding;
    const std::int32_t height = h + m_padding;
    if (m_releasable) {
        const auto place =
            m_cells->allocate({0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)});
        if (place.width < static_cast<std::uint32_t>(width) ||
            place.height < static_cast<std::uint32_t>(height) || place.width == 0)
            return {};
        ++m_regionCount;
        return {m_texture, static_cast<std::int16_t>(place.x), static_cast<std::int16_t>(place.y)};
    }
    stbrp_rect rect{};
    rect.w = width;
    rect.h = height;
    if (!stbrp_pack_rects(m_packer.get(), &rect, 1) || !rect.was_packed)
        return {};
    ++m_regionCount;
    return {m_texture, static_cast<std::int16_t>(rect.x), static_cast<std::int16_t>(rect.y)};
}

bool TextureAtlas::free(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (!m_releasable)
        return false;
    const bool freed =
        m_cells->free({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                       static_cast<std::uint32_t>(w + m_padding), static_cast<std::uint32_t>(h + m_padding)});
    if (freed)
        --m_regionCount;
    return freed;
}

} // namespace F2::renderer
