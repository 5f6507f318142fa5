#pragma once

#include "engine/renderer/canvas/RectF.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace F2 {

class UIElement;
namespace renderer {
class Canvas;
namespace canvas {
struct Layer;
}
} // namespace renderer

// A blurred shadow outside or inside an element, from the "boxShadow" text: horizontal and vertical position,
// then optionally blur and spread, and a colour and the word "inset" in any order. An invalid text gives a
// shadow that draws nothing. An element's shadow is rendered once from the element's silhouette into a
// cached layer and reused while the element keeps its size; a plain rectangle's shadow is stroked directly.
class UIBoxShadow {
public:
    explicit UIBoxShadow(std::string_view text);
    UIBoxShadow(float hOffset, float vOffset, float blur, float spread, std::uint32_t argb, bool inset);
    ~UIBoxShadow();
    UIBoxShadow(const UIBoxShadow&) = delete;
    UIBoxShadow& operator=(const UIBoxShadow&) = delete;

    bool valid() const { return m_valid; }
    bool inset() const { return m_inset; }
    const std::string& source() const { return m_source; }
    float hOffset() const { return m_hOffset; }
    float vOffset() const { return m_vOffset; }
    float blur() const { return m_blur; }
    float spread() const { return m_spread; }
    // 0xAARRGGBB.
    std::uint32_t color() const { return m_color; }

    // The rectangle the shadow covers, relative to the element.
    renderer::canvas::RectF bounds(renderer::Canvas& canvas, UIElement& element) const;
    // Draws the element's shadow in the element's coordinates, rendering the cache first when the element's
    // size changed or the cache's target was lost.
    void draw(renderer::Canvas& canvas, UIElement& element);
    // The shadow of a plain rectangle, stroked with a gradient pen.
    void drawRect(renderer::Canvas& canvas, float x, float y, float w, float h) const;
    // Gives the cached layer back and forgets the source text.
    void release();
    bool hasCache() const { return m_cache != nullptr; }
    // Where the cached layer is drawn: x, y, width, height relative to the element.
    const renderer::canvas::RectF& cacheRect() const { return m_cacheRect; }

private:
    void releaseCache();
    // Opens a cached layer of the size filled with the colour; none when the pool has no room or it is
    // smaller than 2 x 2 pixels.
    renderer::canvas::Layer* beginCache(renderer::Canvas& canvas, float width, float height) const;
    void renderOuter(renderer::Canvas& canvas, UIElement& element, float w, float h);
    void renderInset(renderer::Canvas& canvas, UIElement& element, float w, float h);
    // The element drawn in white (its silhouette), scaled to width x height at (x, y).
    static void drawSilhouette(renderer::Canvas& canvas, UIElement& element, float x, float y, float width,
                               float height);

    float m_hOffset = 0.0f;
    float m_vOffset = 0.0f;
    float m_blur = 0.0f;
    float m_spread = 0.0f;
    std::uint32_t m_color = 0xFF000000u;
    renderer::canvas::Layer* m_cache = nullptr;
    renderer::Canvas* m_cacheCanvas = nullptr;
    renderer::canvas::RectF m_cacheRect;
    renderer::canvas::RectF m_elementRect;
    std::string m_source;
    bool m_inset = false;
    bool m_valid = false;
};

} // namespace F2
