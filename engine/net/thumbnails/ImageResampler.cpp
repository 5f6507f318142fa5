#include "engine/net/thumbnails/ImageResampler.h"

#include <algorithm>
#include <cmath>

namespace F2::ImageResizing {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kZero = 1.1920929e-07f;

// Single-precision sums with the library functions in double, as the program has always computed them.
float sinf64(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

std::uint8_t clampByte(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

std::int32_t premultiply(std::int32_t colour, std::int32_t alpha) {
    return (colour * alpha + 128) / 255;
}

// Up to 64 taps without the heap.
class TapList {
public:
    explicit TapList(std::size_t size) {
        if (size > kInline)
            m_heap.resize(size);
    }
    float* weights() { return m_heap.empty() ? m_weights : m_heap.data(); }

private:
    static constexpr std::size_t kInline = 64;
    float m_weights[kInline];
    std::vector<float> m_heap;
};

// Bytes of a ring row: the output width rounded up to 16 pixels, 4 bytes each.
std::size_t ringRowBytes(std::int32_t width) {
    return static_cast<std::size_t>((width + 15) / 16 * 16) * 4;
}

// Horizontally filtered rows, as many as the longest vertical filter needs.
class RowRing {
public:
    RowRing(std::int32_t width, std::int32_t count, std::int32_t firstRow)
        : m_rowBytes(ringRowBytes(width))
        , m_count(std::max(count, 1))
        , m_rowNumber(firstRow)
        , m_buffer(m_rowBytes * static_cast<std::size_t>(m_count))
        , m_ordered(static_cast<std::size_t>(m_count)) {}

    // The slot that receives the next source row.
    std::uint8_t* takeSlot() {
        std::uint8_t* slot = m_buffer.data() + m_rowBytes * static_cast<std::size_t>(m_next);
        m_next = (m_next + 1) % m_count;
        ++m_rowNumber;
        return slot;
    }
    // The rows in source order, oldest first, and the source row number of the first.
    const std::uint8_t* const* ordered(std::int32_t& firstNumber) {
        for (std::int32_t i = 0; i < m_count; ++i)
            m_ordered[static_cast<std::size_t>(i)] =
                m_buffer.data() + m_rowBytes * static_cast<std::size_t>((m_next + i) % m_count);
        firstNumber = m_rowNumber - m_count;
        return m_ordered.data();
    }

private:
    std::size_t m_rowBytes;
    std::int32_t m_count;
    std::int32_t m_next = 0;
    std::int32_t m_rowNumber;
    std::vector<std::uint8_t> m_buffer;
    std::vector<const std::uint8_t*> m_ordered;
};

using RowPass = void (*)(const std::uint8_t*, std::uint8_t*, const AxisFilter&);
using ColumnPass = void (*)(const std::uint8_t* const*, const std::int16_t*, std::int32_t, std::uint8_t*,
                            std::int32_t);

void resampleRows(const PixelView& source, const PixelView& destination, const AxisFilter& horizontal,
                  const AxisFilter& vertical, std::size_t bytesPerPixel, RowPass rowPass,
                  ColumnPass columnPass) {
    if (vertical.entries.empty())
        return;
    const std::size_t sourceStride = bytesPerPixel * static_cast<std::size_t>(source.width);
    const std::size_t destinationStride = bytesPerPixel * static_cast<std::size_t>(destination.width);
    RowRing ring(destination.width, vertical.longestCount, vertical.entries.front().first);
    std::int32_t nextSourceRow = vertical.entries.front().first;
    for (std::int32_t y = 0; y < destination.height; ++y) {
        const AxisFilter::Entry& entry = vertical.entries[static_cast<std::size_t>(y)];
        while (nextSourceRow < entry.first + entry.count) {
            rowPass(source.pixels + sourceStride * static_cast<std::size_t>(nextSourceRow), ring.takeSlot(),
                    horizontal);
            ++nextSourceRow;
        }
        std::int32_t firstNumber = 0;
        const std::uint8_t* const* rows = ring.ordered(firstNumber);
        columnPass(entry.count > 0 ? rows + (entry.first - firstNumber) : rows, vertical.taps(entry),
                   entry.count, destination.pixels + destinationStride * static_cast<std::size_t>(y),
                   destination.width);
    }
}

} // namespace

float lanczosWeight(std::int32_t window, float x) {
    const auto n = static_cast<float>(window);
    if (x <= -n || x >= n)
        return 0.0f;
    if (x > -kZero && x < kZero)
        return 1.0f;
    const float t = kPi * x;
    return sinf64(t) / t * sinf64(t / n) / (t / n);
}

float kernelWeight(ResampleKernel kernel, float x) {
    switch (kernel) {
    case Box:
        return x >= -0.5f && x < 0.5f ? 1.0f : 0.0f;
    case Hamming: {
        if (x <= -1.0f || x >= 1.0f)
            return 0.0f;
        if (x > -kZero && x < kZero)
            return 1.0f;
        const float t = kPi * x;
        return (0.54f + 0.46f * static_cast<float>(std::cos(static_cast<double>(t)))) * (sinf64(t) / t);
    }
    case Lanczos2:
        return lanczosWeight(2, x);
    case Lanczos3:
        return lanczosWeight(3, x);
    case Gaussian: {
        if (x < -3.0f || x > 3.0f)
            return 0.0f;
        const float density = 1.0f / (static_cast<float>(std::sqrt(static_cast<double>(6.2831855f))) * 0.2f);
        return static_cast<float>(std::exp(static_cast<double>(-(x * x) / 0.08f))) * density;
    }
    }
    return 0.0f;
}

float kernelSupport(ResampleKernel kernel) {
    switch (kernel) {
    case Box:
        return 0.5f;
    case Hamming:
        return 1.0f;
    case Lanczos2:
        return 2.0f;
    case Lanczos3:
    case Gaussian:
        return 3.0f;
    }
    return 0.0f;
}

void AxisFilter::addTaps(std::int32_t first, const std::int16_t* taps, std::int32_t count) {
    std::int32_t begin = 0;
    while (begin < count && taps[begin] == 0)
        ++begin;
    std::int32_t end = count;
    while (end > begin && taps[end - 1] == 0)
        --end;
    const std::int32_t trimmed = end - begin;
    coefficients.insert(coefficients.end(), taps + begin, taps + end);
    entries.push_back({static_cast<std::int32_t>(coefficients.size()) - trimmed,
                       first + (trimmed ? begin : 0), trimmed, count});
    longestCount = std::max(longestCount, trimmed);
}

void computeAxisFilter(ResampleKernel kernel, std::int32_t sourceSize, std::int32_t firstOutput,
                       std::int32_t outputCount, float scale, AxisFilter& filter) {
    const float clampedScale = scale < 1.0f ? scale : 1.0f;
    const float sourceSupport = kernelSupport(kernel) / clampedScale;
    const float inverseScale = 1.0f / scale;
    std::vector<std::int16_t> coefficients;
    for (std::int32_t i = firstOutput; i < firstOutput + outputCount; ++i) {
        const float center = (static_cast<float>(i) + 0.5f) * inverseScale;
        const auto begin =
            std::max(0, static_cast<std::int32_t>(std::floor(static_cast<double>(center - sourceSupport))));
        const auto end =
            std::min(sourceSize - 1,
                     static_cast<std::int32_t>(std::ceil(static_cast<double>(center + sourceSupport))));
        const std::int32_t count = std::max(0, end - begin + 1);
        TapList list(static_cast<std::size_t>(count));
        float* weights = list.weights();
        float sum = 0.0f;
        for (std::int32_t j = 0; j < count; ++j) {
            weights[j] = kernelWeight(kernel, (static_cast<float>(begin + j) + 0.5f - center) * clampedScale);
            sum += weights[j];
        }
        coefficients.assign(static_cast<std::size_t>(count), 0);
        std::int16_t total = 0;
        for (std::int32_t j = 0; j < count; ++j) {
            // A window without weight (possible only at degenerate sizes) leaves everything to the middle
            // tap.
            if (sum != 0.0f)
                coefficients[static_cast<std::size_t>(j)] =
                    static_cast<std::int16_t>(static_cast<std::int32_t>(weights[j] / sum * 16384.0f));
            total = static_cast<std::int16_t>(total + coefficients[static_cast<std::size_t>(j)]);
        }
        if (count > 0)
            coefficients[static_cast<std::size_t>(count / 2)] = static_cast<std::int16_t>(
                coefficients[static_cast<std::size_t>(count / 2)] + static_cast<std::int16_t>(16384 - total));
        filter.addTaps(begin, coefficients.data(), count);
    }
}

void convolveRowRgba(const std::uint8_t* source, std::uint8_t* row, const AxisFilter& horizontal) {
    for (const AxisFilter::Entry& entry : horizontal.entries) {
        const std::int16_t* taps = horizontal.taps(entry);
        std::int32_t sums[4] = {0, 0, 0, 0};
        const std::uint8_t* pixel = source + static_cast<std::size_t>(entry.first) * 4;
        for (std::int32_t k = 0; k < entry.count; ++k, pixel += 4) {
            const std::int32_t c = taps[k];
            const std::int32_t alpha = pixel[3];
            sums[0] += c * premultiply(pixel[0], alpha);
            sums[1] += c * premultiply(pixel[1], alpha);
            sums[2] += c * premultiply(pixel[2], alpha);
            sums[3] += c * alpha;
        }
        for (const std::int32_t sum : sums)
            *row++ = clampByte(sum >> kCoefficientBits);
    }
}

void convolveRowRgb(const std::uint8_t* source, std::uint8_t* row, const AxisFilter& horizontal) {
    for (const AxisFilter::Entry& entry : horizontal.entries) {
        const std::int16_t* taps = horizontal.taps(entry);
        std::int32_t sums[3] = {0, 0, 0};
        const std::uint8_t* pixel = source + static_cast<std::size_t>(entry.first) * 3;
        for (std::int32_t k = 0; k < entry.count; ++k, pixel += 3) {
            for (int channel = 0; channel < 3; ++channel)
                sums[channel] += taps[k] * pixel[channel];
        }
        for (const std::int32_t sum : sums)
            *row++ = clampByte(sum >> kCoefficientBits);
    }
}

void convolveColumnRgba(const std::uint8_t* const* rows, const std::int16_t* taps, std::int32_t count,
                        std::uint8_t* destination, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x) {
        std::int32_t sums[4] = {0, 0, 0, 0};
        for (std::int32_t k = 0; k < count; ++k) {
            const std::uint8_t* pixel = rows[k] + static_cast<std::size_t>(x) * 4;
            for (int channel = 0; channel < 4; ++channel)
                sums[channel] += taps[k] * pixel[channel];
        }
        std::int32_t values[4];
        for (int channel = 0; channel < 4; ++channel)
            values[channel] = clampByte(sums[channel] >> kCoefficientBits);
        const std::int32_t alpha = std::max({values[3], values[0], values[1], values[2]});
        std::uint8_t* out = destination + static_cast<std::size_t>(x) * 4;
        if (alpha == 0) {
            out[0] = out[1] = out[2] = 255;
            out[3] = 0;
            continue;
        }
        for (int channel = 0; channel < 3; ++channel)
            out[channel] = static_cast<std::uint8_t>(std::min(255, values[channel] * 255 / alpha));
        out[3] = static_cast<std::uint8_t>(alpha);
    }
}

void convolveColumnRgb(const std::uint8_t* const* rows, const std::int16_t* taps, std::int32_t count,
                       std::uint8_t* destination, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x) {
        std::int32_t sums[3] = {0, 0, 0};
        for (std::int32_t k = 0; k < count; ++k) {
            const std::uint8_t* pixel = rows[k] + static_cast<std::size_t>(x) * 3;
            for (int channel = 0; channel < 3; ++channel)
                sums[channel] += taps[k] * pixel[channel];
        }
        for (int channel = 0; channel < 3; ++channel)
            destination[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(channel)] =
                clampByte(sums[channel] >> kCoefficientBits);
    }
}

void resample(const PixelView& source, const PixelView& destination, ResampleKernel kernel) {
    if (source.hasAlpha != 0 && source.hasAlpha != 1)
        return;
    if (kernel < Box || kernel > Gaussian || source.width <= 0 || source.height <= 0 ||
        destination.width <= 0 || destination.height <= 0 || !source.pixels || !destination.pixels)
        return;
    AxisFilter horizontal;
    AxisFilter vertical;
    computeAxisFilter(kernel, source.width, 0, destination.width,
                      static_cast<float>(destination.width) / static_cast<float>(source.width), horizontal);
    computeAxisFilter(kernel, source.height, 0, destination.height,
                      static_cast<float>(destination.height) / static_cast<float>(source.height), vertical);
    if (source.hasAlpha == 1)
        resampleRows(source, destination, horizontal, vertical, 4, &convolveRowRgba, &convolveColumnRgba);
    else
        resampleRows(source, destination, horizontal, vertical, 3, &convolveRowRgb, &convolveColumnRgb);
}

} // namespace F2::ImageResizing
