#include "engine/renderer/images/Image.h"

#include "engine/base/Logger.h"
#include "engine/io/IODevice.h"
#include "engine/io/IcoDecoder.h"
#include "engine/io/ImageKind.h"
#include "engine/io/MVDataSource.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/ImageThumbnails.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <lodepng.h>
#include <webp/decode.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace F2::renderer {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it logs and jumps back to the
// decoder, which then destroys the decompressor.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    {
        char message[JMSG_LENGTH_MAX] = {};
        info->err->format_message(info, message);
        getLogger().error("JPEG error: {}", message);
    }
    std::longjmp(manager->jump, 1);
}

// Warnings about damaged data are not errors: the decoder goes on with what it can read.
void jpegQuiet(j_common_ptr) {}

} // namespace

Image::Image(std::string name)
    : m_name(std::move(name)) {
    if (const auto source = openImageSource(m_name))
        decodeSource(*source);
}

Image::Image(io::IODevice& device) {
    if (imageKindOfDevice(device) != ImageKind::Unknown)
        decodeBytes(device.readAllBytes());
}

Image::Image(std::int32_t format, std::int32_t width, std::int32_t height, std::vector<std::uint8_t> pixels,
             std::string name)
    : m_format(format)
    , m_pixels(std::move(pixels))
    , m_name(std::move(name)) {
    setSize(width, height);
}

void Image::setSize(std::int32_t width, std::int32_t height) {
    m_width = static_cast<std::int16_t>(width);
    m_height = static_cast<std::int16_t>(height);
}

api::PixelFormat Image::deviceFormatOf(std::int32_t format) {
    switch (format) {
    case Grey:
        return api::PixelFormat::R8;
    case GreyAlpha:
        return api::PixelFormat::RG8;
    case Rgb:
        return api::PixelFormat::RGB8;
    default:
        return api::PixelFormat::RGBA8;
    }
}

bool Image::isUsable() const {
    return m_width >= 1 && m_width <= kMaxSide && m_height >= 1 && m_height <= kMaxSide && m_format >= Grey &&
           m_format <= Rgba;
}

void Image::decodeSource(MVDataSource& source) {
    if (imageKindOfSource(source) == ImageKind::Unknown)
        return;
    decodeBytes(source.readAllBytes());
}

void Image::decodeBytes(std::span<const std::uint8_t> bytes) {
    switch (imageKindOfBytes(bytes.first(std::min<std::size_t>(bytes.size(), 12)))) {
    case ImageKind::Png:
        decodePng(bytes);
        break;
    case ImageKind::Jpeg:
        decodeJpeg(bytes);
        break;
    case ImageKind::WebP:
        decodeWebP(bytes);
        break;
    case ImageKind::Ico:
        decodeIcon(bytes);
        break;
    case ImageKind::Unknown:
        break;
    }
}

void Image::decodePng(std::span<const std::uint8_t> bytes) {
    unsigned width = 0;
    unsigned height = 0;
    LodePNGState state;
    lodepng_state_init(&state);
    unsigned error = lodepng_inspect(&width, &height, &state, bytes.data(), bytes.size());
    lodepng_state_cleanup(&state);
    if (error == 0 && (width > kMaxSide || height > kMaxSide))
        return; // the size fields hold at most 16384; larger images are not decoded at all
    unsigned char* decoded = nullptr;
    if (error == 0)
        error = lodepng_decode_memory(&decoded, &width, &height, bytes.data(), bytes.size(), LCT_RGBA, 8);
    if (error != 0) {
        free(decoded);
        getLogger().error("Failed to decode {}: {}", m_name, lodepng_error_text(error));
        return;
    }
    m_pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    free(decoded);
    m_format = Rgba;
    setSize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
}

void Image::decodeJpeg(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    errors.base.output_message = jpegQuiet;
    // Nothing with a destructor lives between here and the decoder's calls: a jump back skips no cleanup but
    // the decompressor's, done below.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        setSize(0, 0);
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        getLogger().error("JPEG header is invalid: {}", m_name);
        jpeg_destroy_decompress(&info);
        return;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width > kMaxSide || info.output_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * info.output_components;
    m_pixels.assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = m_pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const auto width = static_cast<std::int32_t>(info.output_width);
    const auto height = static_cast<std::int32_t>(info.output_height);
    jpeg_destroy_decompress(&info);
    m_format = Rgba;
    setSize(width, height);
}

void Image::decodeWebP(std::span<const std::uint8_t> bytes) {
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height) || width > kMaxSide || height > kMaxSide)
        return;
    m_pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), m_pixels.data(), m_pixels.size(), width * 4) ==
        nullptr) {
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        return;
    }
    m_format = Rgba;
    setSize(width, height);
}

void Image::decodeIcon(std::span<const std::uint8_t> bytes) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    if (!decodeIco(bytes, pixels, width, height)) {
        getLogger().error("Failed to decode ICO {}", m_name);
        return;
    }
    m_pixels = std::move(pixels);
    m_format = Rgba;
    setSize(width, height);
}

bool Image::resize(std::int32_t newWidth, std::int32_t newHeight, int filter) {
    if (m_width == 0 || m_height == 0)
        return false;
    if (newWidth == 0 && newHeight != 0) {
        const double ratio = static_cast<double>(m_width) / m_height;
        newWidth = std::max(1, static_cast<std::int32_t>(newHeight * ratio + 0.5));
    } else if (newHeight == 0 && newWidth != 0) {
        const double ratio = static_cast<double>(m_height) / m_width;
        newHeight = std::max(1, static_cast<std::int32_t>(newWidth * ratio + 0.5));
    }
    if (m_format != Rgb && m_format != Rgba)
        return false;
    if (newWidth > kMaxSide || newHeight > kMaxSide || newWidth < 0 || newHeight < 0)
        return false;
    const int channels = m_format == Rgba ? 4 : 3;
    const std::size_t size = static_cast<std::size_t>(newWidth) * newHeight * channels;
    if (size == 0) {
        setSize(newWidth, newHeight);
        m_pixels.clear();
        return true;
    }
    std::vector<std::uint8_t> resized(size, 0);
    const ImageThumbnails::PixelView source{m_pixels.data(), m_width, m_height, channels == 4};
    const ImageThumbnails::PixelView destination{resized.data(), newWidth, newHeight, channels == 4};
    if (!ImageThumbnails::current().resample(source, destination, filter))
        return false;
    m_pixels = std::move(resized);
    setSize(newWidth, newHeight);
    return true;
}

std::vector<std::uint8_t> Image::encodePng() const {
    static const LodePNGColorType types[] = {LCT_GREY, LCT_GREY_ALPHA, LCT_RGB, LCT_RGBA};
    if (m_format < Grey || m_format > Rgba || m_width <= 0 || m_height <= 0 ||
        m_pixels.size() < static_cast<std::size_t>(m_width) * m_height * bytesPerPixel())
        return {};
    unsigned char* encoded = nullptr;
    std::size_t size = 0;
    const unsigned error =
        lodepng_encode_memory(&encoded, &size, m_pixels.data(), static_cast<unsigned>(m_width),
                              static_cast<unsigned>(m_height), types[m_format], 8);
    std::vector<std::uint8_t> png;
    if (error == 0)
        png.assign(encoded, encoded + size);
    free(encoded);
    return png;
}

bool Image::uploadTo(api::ITexture2D* texture, std::int32_t x, std::int32_t y) const {
    if (!isUsable() || texture == nullptr ||
        m_pixels.size() < static_cast<std::size_t>(m_width) * m_height * bytesPerPixel())
        return false;
    return texture->update(0, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                           static_cast<std::uint32_t>(m_width), static_cast<std::uint32_t>(m_height),
                           m_pixels.data(), 0);
}

} // namespace F2::renderer
