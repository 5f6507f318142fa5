#pragma once

#include "engine/renderer/canvas/PointF.h"

#include <cairo.h>
#include <cstddef>
#include <vector>

namespace F2::renderer::canvastest {

// Cairo's coverage (0 to 1) of each pixel of a width x height image, row by row, by a contour: filled with
// the non-zero rule, or stroked open with butt caps and bevel joins when lineWidth is above 0.
inline std::vector<float> cairoCoverage(int width, int height, const std::vector<canvas::PointF>& points,
                                        double lineWidth) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    for (const canvas::PointF& p : points)
        cairo_line_to(cr, p.x, p.y);
    if (lineWidth > 0) {
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        cairo_stroke(cr);
    } else {
        cairo_close_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<float> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)] = static_cast<float>(data[y * stride + x]) / 255.0f;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return coverage;
}

} // namespace F2::renderer::canvastest
