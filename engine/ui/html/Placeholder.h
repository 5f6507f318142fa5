#pragma once

#include "engine/renderer/Color.h"
#include "engine/ui/html/BlockRect.h"

#include <memory>
#include <string>

namespace F2::renderer {
class AtlasManager;
class Canvas;
struct Sprite;
} // namespace F2::renderer

namespace F2::html {

class BlockRect;

// A size fitted into the rectangle: shrunk to fit keeping its aspect ratio (never enlarged) and centred.
BlockRect fitIntoRect(float width, float height, const BlockRect& rect);

// What a media tag draws while its content is missing: a fill, an optional image and an optional spinning
// arc, fading out once the content is ready. Owned by its tag; UI thread.
class Placeholder {
public:
    Placeholder();

    void setBackground(F2::Color color) { *m_background = color; }
    void setImageTint(F2::Color color) { *m_imageTint = color; }
    void setSpinnerColor(F2::Color color) { *m_spinnerColor = color; }
    // The atlas image of that name; an empty name clears it, an unknown one logs "No image with name: {}".
    void setImage(const std::string& name);
    void setSpinnerEnabled(bool enabled) { m_spinnerEnabled = enabled; }

    // Opacity, clamped to 0..1.
    void show(float alpha);
    // Advances the spinner and, once the content is ready, fades out in half a second.
    void update(float seconds, bool contentReady);
    void draw(renderer::Canvas* canvas, const BlockRect& rect);
    float contentOpacity() const { return 1.0f - m_alpha; }

    bool spinnerEnabled() const { return m_spinnerEnabled; }
    float alpha() const { return m_alpha; }
    float arc() const { return m_arc; }
    float angle() const { return m_angle; }
    float phase() const { return m_phase; }
    F2::Color background() const { return *m_background; }
    F2::Color imageTint() const { return *m_imageTint; }
    F2::Color spinnerColor() const { return *m_spinnerColor; }
    // Null once the atlas manager that gave it is gone.
    renderer::Sprite* image() const;

private:
    void drawSpinner(renderer::Canvas& canvas, const BlockRect& rect) const;

    bool m_spinnerEnabled = false;
    float m_alpha = 0.0f;
    float m_fadeRate = -2.0f;
    float m_arc = 0.7f;
    float m_spinnerWidth = 25.0f;
    float m_spinnerHeight = 25.0f;
    float m_phase = 0.0f;
    float m_angle = 0.0f;
    std::shared_ptr<F2::Color> m_background;
    std::shared_ptr<F2::Color> m_imageTint;
    std::shared_ptr<F2::Color> m_spinnerColor;
    // Owned by the atlas manager that gave it.
    renderer::Sprite* m_image = nullptr;
    const renderer::AtlasManager* m_imageOwner = nullptr;
};

} // namespace F2::html
