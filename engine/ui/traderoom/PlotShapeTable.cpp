#include "engine/ui/traderoom/PlotShapeTable.h"

#include "engine/renderer/canvas/Canvas.h"

#include <array>
#include <initializer_list>

namespace F2 {

namespace {

using renderer::Canvas;
using renderer::canvas::PointF;
using renderer::canvas::RectF;

// The shape's square: `size` wide, centred in the box; points given in units of that square (0..1).
struct Square {
    float left;
    float top;
    float size;
    PointF at(float u, float v) const { return {left + u * size, top + v * size}; }
    RectF rect(float u0, float v0, float u1, float v1) const {
        return {left + u0 * size, top + v0 * size, left + u1 * size, top + v1 * size};
    }
};

Square squareOf(float x, float y, float width, float height, float size) {
    return {x + (width - size) / 2.0f, y + (height - size) / 2.0f, size};
}

void polygon(Canvas& canvas, const Square& s, std::initializer_list<PointF> units) {
    canvas.beginPath();
    bool first = true;
    for (const PointF& unit : units) {
        const PointF p = s.at(unit.x, unit.y);
        if (first)
            canvas.moveTo(p);
        else
            canvas.lineTo(p);
        first = false;
    }
    canvas.closePath();
    canvas.endPath();
}

template <class Draw> PlotShapeDrawer drawer() {
    return [](Canvas& canvas, float x, float y, float width, float height, float size) {
        Draw{}(canvas, squareOf(x, y, width, height, size));
    };
}

struct Circle {
    void operator()(Canvas& c, const Square& s) const {
        c.beginPath();
        c.drawRoundRect(s.rect(0.1f, 0.1f, 0.9f, 0.9f), s.size * 0.4f, s.size * 0.4f);
        c.endPath();
    }
};
struct SquareShape {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s, {{0.15f, 0.15f}, {0.85f, 0.15f}, {0.85f, 0.85f}, {0.15f, 0.85f}});
    }
};
struct Diamond {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s, {{0.5f, 0.05f}, {0.95f, 0.5f}, {0.5f, 0.95f}, {0.05f, 0.5f}});
    }
};
struct TriangleUp {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s, {{0.5f, 0.1f}, {0.95f, 0.9f}, {0.05f, 0.9f}});
    }
};
struct TriangleDown {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s, {{0.05f, 0.1f}, {0.95f, 0.1f}, {0.5f, 0.9f}});
    }
};
struct Cross {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s,
                {{0.4f, 0.05f},
                 {0.6f, 0.05f},
                 {0.6f, 0.4f},
                 {0.95f, 0.4f},
                 {0.95f, 0.6f},
                 {0.6f, 0.6f},
                 {0.6f, 0.95f},
                 {0.4f, 0.95f},
                 {0.4f, 0.6f},
                 {0.05f, 0.6f},
                 {0.05f, 0.4f},
                 {0.4f, 0.4f}});
    }
};
struct XCross {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s,
                {{0.1f, 0.2f},
                 {0.2f, 0.1f},
                 {0.5f, 0.4f},
                 {0.8f, 0.1f},
                 {0.9f, 0.2f},
                 {0.6f, 0.5f},
                 {0.9f, 0.8f},
                 {0.8f, 0.9f},
                 {0.5f, 0.6f},
                 {0.2f, 0.9f},
                 {0.1f, 0.8f},
                 {0.4f, 0.5f}});
    }
};
struct ArrowUp {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s,
                {{0.5f, 0.05f},
                 {0.9f, 0.5f},
                 {0.65f, 0.5f},
                 {0.65f, 0.95f},
                 {0.35f, 0.95f},
                 {0.35f, 0.5f},
                 {0.1f, 0.5f}});
    }
};
struct ArrowDown {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s,
                {{0.35f, 0.05f},
                 {0.65f, 0.05f},
                 {0.65f, 0.5f},
                 {0.9f, 0.5f},
                 {0.5f, 0.95f},
                 {0.1f, 0.5f},
                 {0.35f, 0.5f}});
    }
};
struct Flag {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s, {{0.15f, 0.05f}, {0.9f, 0.25f}, {0.28f, 0.45f}, {0.28f, 0.95f}, {0.15f, 0.95f}});
    }
};
struct LabelBox {
    void operator()(Canvas& c, const Square& s) const {
        c.beginPath();
        c.drawRoundRect(s.rect(0.05f, 0.25f, 0.95f, 0.75f), s.size * 0.12f, s.size * 0.12f);
        c.endPath();
    }
};
struct Bar {
    void operator()(Canvas& c, const Square& s) const {
        polygon(c, s, {{0.05f, 0.4f}, {0.95f, 0.4f}, {0.95f, 0.6f}, {0.05f, 0.6f}});
    }
};

const std::array<PlotShapeDrawer, kPlotShapeCount>& drawers() {
    static const std::array<PlotShapeDrawer, kPlotShapeCount> table = {
        drawer<Circle>(),       drawer<SquareShape>(), drawer<Diamond>(),  drawer<TriangleUp>(),
        drawer<TriangleDown>(), drawer<Cross>(),       drawer<XCross>(),   drawer<ArrowUp>(),
        drawer<ArrowDown>(),    drawer<Flag>(),        drawer<LabelBox>(), drawer<Bar>(),
    };
    return table;
}

} // namespace

PlotShapeDrawer plotShapeDrawer(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kPlotShapeCount))
        return nullptr;
    return drawers()[static_cast<std::size_t>(kind)];
}

} // namespace F2
