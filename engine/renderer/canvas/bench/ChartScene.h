#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The chart-like scene both renderers of the chart benchmark draw at 1920 x 1080: a 2 x 2 grid of chart
// panes with their grid lines, 2,000 candles (bodies and wicks), a 10,000-point price line over the whole
// width and 300 text labels. Deterministic: the same scene in every run and for both renderers.
namespace F2::renderer::canvas::bench {

inline constexpr int kWidth = 1920;
inline constexpr int kHeight = 1080;
inline constexpr int kCandles = 2000;
inline constexpr int kLinePoints = 10000;
inline constexpr int kLabels = 300;

inline constexpr std::uint32_t kBackground = 0xFF231E1Au; // colours: bytes red, green, blue, alpha
inline constexpr std::uint32_t kGridColour = 0xFF3F3A36u;
inline constexpr std::uint32_t kWickColour = 0xFFB4B4B4u;
inline constexpr std::uint32_t kUpColour = 0xFF5EBC26u;
inline constexpr std::uint32_t kDownColour = 0xFF3A3AE5u;
inline constexpr std::uint32_t kLineColour = 0xFF10C8F5u;
inline constexpr std::uint32_t kTextColour = 0xFFDCDCDCu;
inline constexpr float kLineWidth = 1.5f;
inline constexpr float kGlyphSize = -11.0f; // pixels

struct Line {
    float x0, y0, x1, y1;
};
struct Candle {
    float x;     // centre
    float width; // body width
    float open, close, high, low;
};
struct Label {
    float x, y; // top-left
    std::string text;
};

struct ChartScene {
    std::vector<Line> grid;
    std::vector<Candle> candles;
    std::vector<float> line; // x, y pairs
    std::vector<Label> labels;
};

inline ChartScene makeChartScene() {
    ChartScene scene;
    std::uint32_t seed = 20260101u;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f; // [0, 1)
    };
    const float paneW = kWidth / 2.0f;
    const float paneH = kHeight / 2.0f;
    const int perPane = kCandles / 4;
    const int labelsPerPane = kLabels / 4;
    for (int pane = 0; pane < 4; ++pane) {
        const float left = (pane % 2) * paneW;
        const float top = (pane / 2) * paneH;
        const float plotRight = left + paneW - 70.0f; // the price axis on the right
        const float plotBottom = top + paneH - 24.0f; // the time axis below
        for (int i = 1; i <= 10; ++i) {
            const float y = top + (plotBottom - top) * i / 11.0f;
            scene.grid.push_back({left + 4.0f, y, plotRight, y});
        }
        for (int i = 1; i <= 12; ++i) {
            const float x = left + (plotRight - left) * i / 13.0f;
            scene.grid.push_back({x, top + 4.0f, x, plotBottom});
        }
        const float step = (plotRight - left - 8.0f) / perPane;
        float price = top + paneH * 0.5f;
        for (int i = 0; i < perPane; ++i) {
            const float open = price;
            price = std::clamp(price + (next() - 0.5f) * 14.0f, top + 40.0f, plotBottom - 40.0f);
            const float close = price;
            const float high = std::min(open, close) - next() * 10.0f;
            const float low = std::max(open, close) + next() * 10.0f;
            scene.candles.push_back({left + 4.0f + step * (i + 0.5f), step * 0.7f, open, close, high, low});
        }
        for (int i = 0; i < labelsPerPane; ++i) {
            char text[16];
            if (i < 15) { // price axis
                std::snprintf(text, sizeof text, "1.%05d", 12000 + i * 37 + pane * 1000);
                scene.labels.push_back({plotRight + 8.0f, top + 10.0f + i * (paneH - 40.0f) / 15.0f, text});
            } else if (i < 35) { // time axis
                std::snprintf(text, sizeof text, "%02d:%02d", (i * 7 + pane) % 24, (i * 13) % 60);
                scene.labels.push_back(
                    {left + 10.0f + (i - 15) * (plotRight - left - 40.0f) / 20.0f, plotBottom + 6.0f, text});
            } else { // deal and indicator marks inside the plot
                std::snprintf(text, sizeof text, "+%d.%02d%%", (i * 3) % 10, (i * 17) % 100);
                scene.labels.push_back({left + 20.0f + next() * (plotRight - left - 100.0f),
                                        top + 20.0f + next() * (plotBottom - top - 60.0f), text});
            }
        }
    }
    float y = kHeight * 0.5f;
    for (int i = 0; i < kLinePoints; ++i) {
        y = std::clamp(y + (next() - 0.5f) * 9.0f, 60.0f, kHeight - 60.0f);
        scene.line.push_back(8.0f + (kWidth - 16.0f) * i / (kLinePoints - 1));
        scene.line.push_back(y);
    }
    return scene;
}

} // namespace F2::renderer::canvas::bench
