#include "engine/ui/html/Placeholder.h"

#include "engine/base/Logger.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/ui/html/BlockRect.h"

#include <algorithm>
#include <numbers>

namespace F2::html {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSpinnerPenWidth = 2.0f;

renderer::canvas::RectF toRectF(const BlockRect& box) {
    return {box.x(), box.y(), box.x() + box.width(), box.y() + box.height()};
}

} // namespace

BlockRect fitIntoRect(float width, float height, const BlockRect& rect) {
    float scale = 1.0f;
    const bool positive = width > 0.0f && height > 0.0f && rect.width() > 0.0f && rect.height() > 0.0f;
    if (positive && (width > rect.width() || height > rect.height()))
        scale = width / height > rect.width() / rect.height() ? rect.width() / width : rect.height() / height;
    const float fittedWidth = width * scale;
    const float fittedHeight = height * scale;
    return {rect.x() + (rect.width() - fittedWidth) / 2.0f, rect.y() + (rect.height() - fittedHeight) / 2.0f,
            fittedWidth, fittedHeight};
}

Placeholder::Placeholder()
    : m_background(std::make_shared<F2::Color>(F2::Color{0, 0, 0, 0}))
    , m_imageTint(std::make_shared<F2::Color>(F2::Color{255, 255, 255, 255}))
    , m_spinnerColor(std::make_shared<F2::Color>(F2::Color{255, 255, 255, 255})) {}

void Placeholder::setImage(const std::string& name) {
    m_image = nullptr;
    if (name.empty())
        return;
    renderer::AtlasManager* atlases = renderer::AtlasManager::current();
    if (atlases && atlases->hasImage(name)) {
        m_image = atlases->getImage(name);
        m_imageOwner = atlases;
        return;
    }
    getLogger().error("No image with name: {}", name);
}

renderer::Sprite* Placeholder::image() const {
    return m_imageOwner == renderer::AtlasManager::current() ? m_image : nullptr;
}

void Placeholder::show(float alpha) {
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void Placeholder::update(float seconds, bool contentReady) {
    if (contentReady)
        m_alpha = std::clamp(m_alpha + seconds * m_fadeRate, 0.0f, 1.0f);
    m_phase += seconds;
    if (m_phase > 2.0f)
        m_phase -= 2.0f;
    const float t = m_phase / 2.0f;
    m_arc = 0.2f + 0.7f * (t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t);
    m_angle = 2.0f * kPi * (t < 0.5f ? 2.0f * t : 2.0f * t - 1.0f) + kPi * m_arc;
}

void Placeholder::draw(renderer::Canvas* canvas, const BlockRect& rect) {
    if (!canvas || m_alpha == 0.0f)
        return;
    canvas->state().opacity = m_alpha;
    canvas->beginPath();
    canvas->setBrush(renderer::canvas::Brush::solid(m_background->packed()));
    canvas->drawRect(toRectF(rect));
    canvas->endPath();
    if (const renderer::Sprite* sprite = image()) {
        const BlockRect fitted = fitIntoRect(sprite->width, sprite->height, rect);
        if (fitted.width() > 0.0f && fitted.height() > 0.0f) {
            canvas->setBrush(renderer::canvas::Brush::solid(m_imageTint->packed()));
            canvas->drawSprite(*sprite, toRectF(fitted));
        }
    }
    if (m_spinnerEnabled)
        drawSpinner(*canvas, rect);
    canvas->state().opacity = 1.0f;
}

void Placeholder::drawSpinner(renderer::Canvas& canvas, const BlockRect& rect) const {
    const BlockRect fitted = fitIntoRect(m_spinnerWidth, m_spinnerHeight, rect);
    if (fitted.width() <= 0.0f || fitted.height() <= 0.0f)
        return;
    canvas.beginPath();
    renderer::canvas::Brush none;
    none.kind = renderer::canvas::Brush::NoFill;
    canvas.setBrush(none);
    canvas.pushState();
    // The paint state does not hold the transform: it is saved beside it.
    canvas.pushTransform();
    canvas.translate(fitted.x() + fitted.width() / 2.0f, fitted.y() + fitted.height() / 2.0f);
    canvas.currentTransform().rotate(m_angle);
    canvas.setPen(renderer::canvas::Pen(m_spinnerColor->packed(), kSpinnerPenWidth,
                                        renderer::canvas::Pen::Solid, renderer::canvas::Pen::ButtCap,
                                        renderer::canvas::Pen::BevelJoin));
    const float inset = (kSpinnerPenWidth + 1.0f) / 2.0f;
    canvas.drawArc({0.0f, 0.0f}, fitted.width() / 2.0f - inset, fitted.height() / 2.0f - inset,
                   m_arc * 2.0f * kPi - 3.0f * kPi / 2.0f, kPi / 2.0f);
    canvas.popTransform();
    canvas.popState();
    canvas.endPath();
}

} // namespace F2::html
