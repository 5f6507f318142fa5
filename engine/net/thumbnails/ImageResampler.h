#pragma once

#include <cstdint>
#include <vector>

// Scaling of 8-bit RGB and RGBA pixels with a separable convolution: one filter per axis with 16-bit
// fixed-point coefficients (14 fractional bits), rows first into a small ring of filtered rows, then
// columns into the destination. RGBA is filtered with premultiplied alpha. No state is kept between calls.
namespace F2::ImageResizing {

// Tightly packed rows from the top; 3 bytes a pixel without alpha, 4 with.
struct PixelView {
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t hasAlpha = 0;
};

enum ResampleKernel : std::int32_t { Box = 0, Hamming = 1, Lanczos2 = 2, Lanczos3 = 3, Gaussian = 4 };

inline constexpr int kCoefficientBits = 14;
inline constexpr std::int32_t kCoefficientOne = 1 << kCoefficientBits;

// The taps of every output pixel along one axis.
struct AxisFilter {
    struct Entry {
        std::int32_t offset = 0; // of its first coefficient in `coefficients`
        std::int32_t first = 0;  // source pixel of the first coefficient
        std::int32_t count = 0;  // coefficients left after trimming zeros at both ends
        std::int32_t fullCount = 0;
    };
    std::vector<Entry> entries;
    std::vector<std::int16_t> coefficients;
    std::int32_t longestCount = 0;

    // Appends the entry of one output pixel: its taps from source pixel `first`, trimmed of zeros.
    void addTaps(std::int32_t first, const std::int16_t* taps, std::int32_t count);
    const std::int16_t* taps(const Entry& entry) const { return coefficients.data() + entry.offset; }
};

// The kernel's weight at a distance in kernel units.
float kernelWeight(ResampleKernel kernel, float x);
float lanczosWeight(std::int32_t window, float x);
// Its support in kernel units.
float kernelSupport(ResampleKernel kernel);

// Fills `filter` with the taps of output pixels first .. first + count - 1 of an axis scaled by `scale`
// (destination size / source size). The coefficients of each output pixel sum to exactly 1 << 14.
void computeAxisFilter(ResampleKernel kernel, std::int32_t sourceSize, std::int32_t firstOutput,
                       std::int32_t outputCount, float scale, AxisFilter& filter);

// Fills every destination pixel from the source; both have the same hasAlpha. A kernel outside 0..4 or a
// hasAlpha other than 0 or 1 leaves the destination untouched.
void resample(const PixelView& source, const PixelView& destination, ResampleKernel kernel);

// The passes, over one source row into one ring row, and over the ring rows of one output row.
void convolveRowRgba(const std::uint8_t* source, std::uint8_t* row, const AxisFilter& horizontal);
void convolveRowRgb(const std::uint8_t* source, std::uint8_t* row, const AxisFilter& horizontal);
void convolveColumnRgba(const std::uint8_t* const* rows, const std::int16_t* taps, std::int32_t count,
                        std::uint8_t* destination, std::int32_t width);
void convolveColumnRgb(const std::uint8_t* const* rows, const std::int16_t* taps, std::int32_t count,
                       std::uint8_t* destination, std::int32_t width);

} // namespace F2::ImageResizing
