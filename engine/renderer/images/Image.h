#pragma once

#include "engine/renderer/api/PixelFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace F2 {
class MVDataSource;
namespace io {
class IODevice;
}
} // namespace F2

namespace F2::renderer {

namespace api {
class ITexture2D;
}

// A decoded picture on the CPU: tightly packed rows from the top in one of four byte layouts, its size and
// the name it came from. Decodes PNG, JPEG, WebP and ICO, recognised by their first bytes, from the embedded
// pack, a file or a device; the decoders always give RGBA. A failed decode leaves an empty image (the
// reason logged where the format says so). Owned through unique pointers and handed between threads.
class Image {
public:
    enum Format : std::int32_t { Grey = 0, GreyAlpha = 1, Rgb = 2, Rgba = 3 };
    static constexpr int kMaxSide = 16384;
    // The resampling filter the image loader uses.
    static constexpr int kLoaderFilter = 3;

    Image() = default;
    // Decodes the pack entry of that name, else the file.
    explicit Image(std::string name);
    // Decodes what the open device holds (a downloaded body); the device is not kept beyond the call.
    explicit Image(io::IODevice& device);
    // Takes pixels that are already decoded.
    Image(std::int32_t format, std::int32_t width, std::int32_t height, std::vector<std::uint8_t> pixels,
          std::string name = {});

    std::int32_t format() const { return m_format; }
    std::int16_t width() const { return m_width; }
    std::int16_t height() const { return m_height; }
    const std::string& name() const { return m_name; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    std::vector<std::uint8_t>& pixels() { return m_pixels; }
    int bytesPerPixel() const { return m_format + 1; }

    // The device format of a texture holding pixels of the format: R8, RG8, RGB8 or RGBA8.
    static api::PixelFormat deviceFormatOf(std::int32_t format);

    // Sides 1 to 16384 and a known format.
    bool isUsable() const;

    // Resamples formats 2 and 3 to the new size; a side of 0 follows the aspect ratio. False for an empty
    // image, another format or when the resampler refuses.
    bool resize(std::int32_t newWidth, std::int32_t newHeight, int filter);
    // A PNG file of the pixels; empty for an unknown format or when encoding fails.
    std::vector<std::uint8_t> encodePng() const;
    // Writes the pixels into the texture at (x, y); main thread. False when unusable or without a texture.
    bool uploadTo(api::ITexture2D* texture, std::int32_t x, std::int32_t y) const;

    // Decodes bytes of a known kind into this image; the kind comes from the first bytes.
    void decodeBytes(std::span<const std::uint8_t> bytes);

private:
    void decodeSource(MVDataSource& source);
    void decodePng(std::span<const std::uint8_t> bytes);
    void decodeJpeg(std::span<const std::uint8_t> bytes);
    void decodeWebP(std::span<const std::uint8_t> bytes);
    void decodeIcon(std::span<const std::uint8_t> bytes);
    void setSize(std::int32_t width, std::int32_t height);

    std::int32_t m_format = Rgba;
    std::vector<std::uint8_t> m_pixels;
    std::int16_t m_width = 0;
    std::int16_t m_height = 0;
    std::string m_name;
};

} // namespace F2::renderer
