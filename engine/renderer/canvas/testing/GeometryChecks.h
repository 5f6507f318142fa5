#pragma once

#include "engine/renderer/canvas/Orient2d.h"
#include "engine/renderer/canvas/PointF.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2::renderer::canvas::test {

inline DoublePoint dp(PointF p) {
    return {p.x, p.y};
}

// Twice the signed area, positive for counter-clockwise with y pointing up.
inline double signedArea2(const std::vector<PointF>& polygon) {
    double sum = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const PointF& a = polygon[i];
        const PointF& b = polygon[(i + 1) % polygon.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

inline bool insidePolygon(const std::vector<PointF>& polygon, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double xi = polygon[i].x, yi = polygon[i].y, xj = polygon[j].x, yj = polygon[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

inline bool insideTriangle(DoublePoint a, DoublePoint b, DoublePoint c, DoublePoint p) {
    const double d1 = orient2d(a, b, p), d2 = orient2d(b, c, p), d3 = orient2d(c, a, p);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

// A triangulation of a simple polygon: every triangle counter-clockwise (y up), their areas adding up to
// the polygon's, and every sample point covered by exactly one triangle inside the polygon and by none
// outside it.
inline void expectExactCover(const std::vector<PointF>& polygon, const std::vector<std::uint32_t>& indices,
                             int samples = 48) {
    ASSERT_EQ(indices.size() % 3, 0u);
    double area2 = 0.0;
    std::vector<DoublePoint> corners;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(indices[t + k], polygon.size());
            corners.push_back(dp(polygon[indices[t + k]]));
        }
        const double o = orient2d(corners[t], corners[t + 1], corners[t + 2]);
        ASSERT_GT(o, 0.0) << "triangle " << t / 3 << " (" << indices[t] << "," << indices[t + 1] << ","
                          << indices[t + 2] << ") is flat or clockwise";
        area2 += o;
    }
    const double expected = std::fabs(signedArea2(polygon));
    EXPECT_NEAR(area2, expected, expected * 1e-6);

    float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    for (const PointF& p : polygon) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const double stepX = (maxX - minX) / samples, stepY = (maxY - minY) / samples;
    int mismatches = 0;
    for (int i = 0; i < samples; ++i) {
        for (int j = 0; j < samples; ++j) {
            // Offsets that no vertex or diagonal of the test polygons passes through.
            const DoublePoint p{minX + (i + 0.3183098861) * stepX, minY + (j + 0.2718281828) * stepY};
            int covered = 0;
            for (std::size_t t = 0; t < corners.size(); t += 3)
                covered += insideTriangle(corners[t], corners[t + 1], corners[t + 2], p);
            const int expectedCover = insidePolygon(polygon, p.x, p.y) ? 1 : 0;
            if (covered != expectedCover && ++mismatches < 5)
                ADD_FAILURE() << "sample (" << p.x << "," << p.y << ") covered " << covered
                              << " times, expected " << expectedCover;
        }
    }
}

} // namespace F2::renderer::canvas::test
