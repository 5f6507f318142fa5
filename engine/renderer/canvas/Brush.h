#pragma once

#include "engine/renderer/canvas/PixelRect.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

namespace F2::renderer {
class Canvas;
}

namespace F2::renderer::canvas {

class IBrushColorSource;

struct GradientStop {
    float offset = std::numeric_limits<float>::quiet_NaN(); // NaN = unset
    std::uint32_t color = 0;
    std::uint8_t absolute = 0; // the offset is a length in pixels rather than a fraction

    bool operator==(const GradientStop& other) const {
        return (offset == other.offset || (offset != offset && other.offset != other.offset)) &&
               color == other.color && absolute == other.absolute;
    }
};

// A gradient of stops. Kinds 0 and 1 run from start to end (kind 0 in target pixels, kind 1 through the
// current transform first); kind 2 runs across the drawn rectangle along a direction, or along a corner
// vector when the direction is zero, as a style-sheet linear gradient does.
struct Gradient {
    static constexpr float kEpsilon = 2.3841858e-7f;

    std::uint32_t kind = 0;
    PointF start;
    PointF end;
    PointF direction;
    PointF corner;
    bool invalid = false;
    // When present the gradient is drawn from this shared description, not per vertex.
    std::shared_ptr<const Gradient> shared;
    std::vector<GradientStop> stops;

    // Two stops along an axis: interpolating the colours across a quad's vertices is exact.
    bool isSimple() const;
    // The colour at p (target pixels) for a shape whose rectangle is r; 0 when not simple.
    std::uint32_t colorAt(const Canvas& canvas, PointF p, const RectF& r) const;
};

struct SolidPaint {
    std::uint32_t color = 0;
};
// Top-left, bottom-left, bottom-right, top-right of the drawn shape's rectangle.
struct CornerPaint {
    std::uint32_t colors[4] = {};
};
// Its own rectangle and the colours top-left, top-right, bottom-left, bottom-right of it.
struct RectCornerPaint {
    RectF rect;
    std::uint32_t colors[4] = {};
};
struct BlendPaint {
    std::uint32_t color = 0;
    std::uint8_t blendIndex = 255;
};

// The fill of a brush: nothing (index 255) or one of five alternatives (index 0 to 4).
class Paint {
public:
    static constexpr std::uint8_t kNone = 255;

    Paint() = default;
    Paint(SolidPaint p)
        : m_value(p) {}
    Paint(CornerPaint p)
        : m_value(p) {}
    Paint(RectCornerPaint p)
        : m_value(p) {}
    Paint(Gradient p)
        : m_value(std::move(p)) {}
    Paint(BlendPaint p)
        : m_value(p) {}

    std::uint8_t index() const {
        return m_value.index() == 0 ? kNone : static_cast<std::uint8_t>(m_value.index() - 1);
    }
    template <class T> T* get() { return std::get_if<T>(&m_value); }
    template <class T> const T* get() const { return std::get_if<T>(&m_value); }

private:
    friend void copyPaint(Paint& destination, const Paint& source);
    friend void destroyPaint(Paint& paint);
    std::variant<std::monostate, SolidPaint, CornerPaint, RectCornerPaint, Gradient, BlendPaint> m_value;
};

// Builds the source's alternative in a destination that holds nothing; the gradient's stops are copied.
void copyPaint(Paint& destination, const Paint& source);
// Releases what the held alternative owns; the paint then holds nothing.
void destroyPaint(Paint& paint);

// The fill of areas and quads.
struct Brush {
    enum Kind : std::uint32_t { NoFill = 0, Solid = 1, Corners = 2, GradientFill = 4, Blended = 6 };

    std::uint32_t kind = Solid;
    Paint paint = SolidPaint{0xFFFFFFFFu};
    IBrushColorSource* colorSource = nullptr; // not owned

    Brush() = default;
    Brush(const Brush& other);
    Brush& operator=(const Brush& other);
    Brush(Brush&&) noexcept = default;
    Brush& operator=(Brush&&) noexcept = default;
    ~Brush() = default;

    static Brush solid(std::uint32_t color);
    static Brush fromGradient(const Gradient& gradient);
    static Brush withBlend(std::uint8_t blendIndex, std::uint32_t color);

    void setColor(std::uint32_t color);
    void setCornerColor(int index, std::uint32_t color);
    std::uint32_t color() const;
    std::uint32_t cornerColor(int index) const;
    // The colour at a vertex: p in target pixels, rect the shape's rectangle, index and count of the vertex.
    std::uint32_t colorAt(const Canvas& canvas, PointF p, const RectF& rect, int vertexIndex,
                          int vertexCount) const;
};

} // namespace F2::renderer::canvas
