#include "engine/renderer/canvas/Brush.h"

#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Color.h"
#include "engine/renderer/canvas/ColorSources.h"

#include <algorithm>
#include <cmath>

namespace F2::renderer::canvas {

namespace {

constexpr float kEps = Gradient::kEpsilon;
constexpr float kTwo31 = 2147483648.0f;

bool validFraction(float f) {
    return std::isfinite(f) && f > -kTwo31 && f < kTwo31;
}

// Bilinear colour over a rectangle; corners given as top-left, top-right, bottom-left, bottom-right.
std::uint32_t bilinear(const std::uint32_t (&c)[4], PointF p, const RectF& r, float opacity) {
    const float u = (p.x - r.left) / (r.right - r.left);
    const float v = (p.y - r.top) / (r.bottom - r.top);
    if (!validFraction(u) || !validFraction(v))
        return scaleAlpha(c[0], opacity);
    const std::uint32_t tl = scaleAlpha(c[0], opacity);
    const std::uint32_t tr = scaleAlpha(c[1], opacity);
    const std::uint32_t bl = scaleAlpha(c[2], opacity);
    const std::uint32_t br = scaleAlpha(c[3], opacity);
    return lerpColor(lerpColor(tl, tr, u), lerpColor(bl, br, u), v);
}

// The colour at parameter t of stops placed at `positions`.
std::uint32_t sampleStops(const std::vector<GradientStop>& stops, const std::vector<float>& positions,
                          float t) {
    if (positions.empty())
        return 0;
    if (t <= positions.front())
        return stops.front().color;
    const auto it = std::lower_bound(positions.begin(), positions.end(), t);
    if (it == positions.end())
        return stops[positions.size() - 1].color;
    const std::size_t i = static_cast<std::size_t>(it - positions.begin());
    const float span = positions[i] - positions[i - 1];
    const float f = span != 0.0f ? (t - positions[i - 1]) / span : 1.0f;
    return lerpColor(stops[i - 1].color, stops[i].color, f);
}

} // namespace

bool Gradient::isSimple() const {
    if (invalid || stops.size() != 2 || shared)
        return false;
    if (kind == 2) {
        const bool xSmall = std::fabs(direction.x) < kEps;
        const bool ySmall = std::fabs(direction.y) < kEps;
        if (xSmall != ySmall)
            return true;
        return direction.x == 0.0f && direction.y == 0.0f &&
               (std::fabs(corner.x) < kEps || std::fabs(corner.y) < kEps);
    }
    return std::fabs(stops.front().offset) < kEps && std::fabs(stops.back().offset - 1.0f) < kEps &&
           (std::fabs(start.x - end.x) < kEps || std::fabs(start.y - end.y) < kEps);
}

std::uint32_t Gradient::colorAt(const Canvas& canvas, PointF p, const RectF& r) const {
    if (!isSimple())
        return 0;
    if (kind != 2) {
        const PointF a = canvas.toPixels(kind == 1 ? canvas.currentTransform().map(start) : start);
        const PointF b = canvas.toPixels(kind == 1 ? canvas.currentTransform().map(end) : end);
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
        std::vector<float> positions;
        positions.reserve(stops.size());
        for (const GradientStop& stop : stops)
            positions.push_back(stop.offset);
        return sampleStops(stops, positions, t);
    }
    const float w = r.right - r.left;
    const float h = r.bottom - r.top;
    const PointF centre{(r.left + r.right) * 0.5f, (r.top + r.bottom) * 0.5f};
    PointF s;
    if (std::fabs(direction.x) < kEps && std::fabs(direction.y) < kEps) {
        const float half = (std::fabs(corner.x * w) + std::fabs(corner.y * h)) * 0.5f;
        s = {centre.x + corner.x * half, centre.y - corner.y * half};
    } else {
        s = {centre.x + w * 0.5f * direction.x, centre.y - h * 0.5f * direction.y};
    }
    const PointF e{2.0f * centre.x - s.x, 2.0f * centre.y - s.y};
    const float length = std::hypot(e.x - s.x, e.y - s.y);
    // Positions along the line; unset ones spread evenly between their set neighbours.
    std::vector<float> positions(stops.size(), 0.0f);
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const GradientStop& stop = stops[i];
        positions[i] = stop.absolute ? stop.offset : stop.offset * length;
    }
    for (std::size_t i = 0; i < stops.size();) {
        if (!std::isnan(positions[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < stops.size() && std::isnan(positions[j]))
            ++j;
        const float before = i > 0 ? positions[i - 1] : 0.0f;
        const float after = j < stops.size() ? positions[j] : length;
        const float step = (after - before) / static_cast<float>(j - i + 1);
        for (std::size_t k = i; k < j; ++k)
            positions[k] = before + step * static_cast<float>(k - i + 1);
        i = j;
    }
    std::size_t taken = 0;
    while (taken < positions.size() && !(taken > 0 && positions[taken - 1] > length))
        ++taken;
    positions.resize(taken);
    const float u = length != 0.0f ? ((p.x - s.x) * (e.x - s.x) + (p.y - s.y) * (e.y - s.y)) / length : 0.0f;
    return sampleStops(stops, positions, u);
}

void copyPaint(Paint& destination, const Paint& source) {
    destination.m_value = source.m_value;
}

void destroyPaint(Paint& paint) {
    paint.m_value.emplace<std::monostate>();
}

Brush::Brush(const Brush& other)
    : kind(other.kind)
    , paint()
    , colorSource(other.colorSource) {
    copyPaint(paint, other.paint);
}

Brush& Brush::operator=(const Brush& other) {
    if (this != &other) {
        Brush copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Brush Brush::solid(std::uint32_t color) {
    Brush brush;
    brush.setColor(color);
    return brush;
}

Brush Brush::fromGradient(const Gradient& gradient) {
    Brush brush;
    brush.kind = GradientFill;
    brush.paint = Paint(gradient);
    return brush;
}

Brush Brush::withBlend(std::uint8_t blendIndex, std::uint32_t color) {
    Brush brush;
    brush.kind = Blended;
    brush.paint = Paint(BlendPaint{color, blendIndex});
    return brush;
}

void Brush::setColor(std::uint32_t color) {
    kind = Solid;
    paint = Paint(SolidPaint{color});
}

void Brush::setCornerColor(int index, std::uint32_t color) {
    if (index < 0 || index > 3)
        return;
    if (!paint.get<CornerPaint>()) {
        const SolidPaint* solid = paint.get<SolidPaint>();
        const std::uint32_t fill = solid ? solid->color : 0u;
        paint = Paint(CornerPaint{{fill, fill, fill, fill}});
        kind = Corners;
    }
    paint.get<CornerPaint>()->colors[index] = color;
}

std::uint32_t Brush::color() const {
    if (const auto* solid = paint.get<SolidPaint>())
        return solid->color;
    if (const auto* corners = paint.get<CornerPaint>())
        return corners->colors[0];
    if (const auto* blended = paint.get<BlendPaint>())
        return blended->color;
    return 0;
}

std::uint32_t Brush::cornerColor(int index) const {
    if (const auto* corners = paint.get<CornerPaint>())
        return index >= 0 && index < 4 ? corners->colors[index] : 0u;
    if (const auto* solid = paint.get<SolidPaint>())
        return solid->color;
    return 0;
}

std::uint32_t Brush::colorAt(const Canvas& canvas, PointF p, const RectF& rect, int vertexIndex,
                             int vertexCount) const {
    const float opacity = canvas.state().opacity;
    if (colorSource)
        return colorSource->color(*this, opacity, rect, p, vertexIndex, vertexCount);
    switch (paint.index()) {
    case 0:
        return scaleAlpha(paint.get<SolidPaint>()->color, opacity);
    case 1: {
        const auto& c = paint.get<CornerPaint>()->colors; // top-left, bottom-left, bottom-right, top-right
        const std::uint32_t ordered[4] = {c[0], c[3], c[1], c[2]};
        return bilinear(ordered, p, rect, opacity);
    }
    case 2: {
        // The same opacity as every other paint: applied once.
        const auto* corners = paint.get<RectCornerPaint>();
        return bilinear(corners->colors, p, corners->rect, opacity);
    }
    case 3:
        return scaleAlpha(paint.get<Gradient>()->colorAt(canvas, p, rect), opacity);
    case 4:
        return paint.get<BlendPaint>()->color;
    default:
        return 0;
    }
}

} // namespace F2::renderer::canvas
