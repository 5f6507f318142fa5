#include "engine/ui/rich/UIPreloader.h"

#include "engine/renderer/Color.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/animation/CustomAnimationImpl.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"

#include <numbers>

namespace F2 {

namespace {

constexpr const char* kTag = "preloader";
constexpr float kCycleMs = 2000.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// Drives the preloader's arc without end.
struct PreloaderSteps {
    static constexpr bool kHasChildStep = false;
    template <class A> void start(A&, UIElement&) {}
    template <class A> void step(A&, UIElement& element, float t) {
        if (auto* preloader = dynamic_cast<UIPreloader*>(&element))
            preloader->step(t);
    }
    template <class A> void finish(A&, UIElement*) {}
    template <class A> void childStep(A&, UIElement&, float) {}
};

UIPreloader* preloaderOf(UIElement* element) {
    return static_cast<UIPreloader*>(element);
}

} // namespace

UIPreloader::UIPreloader() {
    registerTrackedDrawing<UIPreloader>();
    setTemplateName(kTag);
}

UIPreloader::~UIPreloader() = default;

AttributeRegistry& UIPreloader::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "inProgress",
            [](UIElement* e, std::string_view v) {
                return preloaderOf(e)->setInProgress(stringToBool(v)), true;
            },
            [](UIElement* e) { return std::string(e->isVisible() ? "true" : "false"); });
        return created;
    }();
    return *table;
}

void UIPreloader::registerClass() {
    static const bool done = (registerControlClass<UIPreloader>(kTag, attributeTable(), true), true);
    (void)done;
}

bool UIPreloader::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIPreloader::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIPreloader*>(this));
}

UIElement* UIPreloader::clone() {
    auto* copy = new UIPreloader();
    copy->copyPropertiesFrom(*this);
    copy->startAnimation();
    return copy;
}

void UIPreloader::buildParts() {
    UILayout layout;
    if (buildControlParts(*this, layout))
        startAnimation();
}

void UIPreloader::startAnimation() {
    stopAnimations();
    AnimationTiming timing;
    timing.duration = kCycleMs;
    timing.repeatCount = -1;
    addAnimation(std::make_unique<CustomAnimationImpl<PreloaderSteps>>(PreloaderSteps{}, std::move(timing)));
}

void UIPreloader::restart() {
    m_arcGap = 0.0f;
    m_rotation = 0.0f;
    invalidateDrawing();
    startAnimation();
}

void UIPreloader::step(float t) {
    if (!isVisible())
        return;
    const float s = 2.0f * t;
    const float g = t < 0.5f ? s : 2.0f - s;
    const float u = t < 0.5f ? s : (t - 0.5f) * 2.0f;
    m_arcGap = g * 0.7f + 0.2f;
    m_rotation = u * 2.0f * kPi + m_arcGap * kPi;
    invalidateDrawing();
}

void UIPreloader::setInProgress(bool inProgress) {
    setVisible(inProgress);
    if (!inProgress) {
        setAlphaImmediately(0.0f);
        return;
    }
    if (alpha() == 1.0f) {
        setAlphaImmediately(0.0f);
        restart();
    }
    setAlpha(1.0f);
}

void UIPreloader::drawContent(renderer::Canvas& canvas) {
    const float w = getWidth();
    const float h = getHeight();
    canvas.beginPath();
    renderer::canvas::Brush none;
    none.kind = renderer::canvas::Brush::NoFill;
    canvas.setBrush(none);
    canvas.pushState();
    canvas.pushTransform();
    canvas.translate(w / 2.0f, h / 2.0f);
    canvas.currentTransform().rotate(m_rotation);
    const Color colour = getColor();
    const float penWidth = 0.07f * w;
    auto pen = [&](float alphaShare) {
        const auto a =
            static_cast<std::uint32_t>(std::clamp(alpha() * alphaShare, 0.0f, 1.0f) * 255.0f + 0.5f);
        return renderer::canvas::Pen((Color{colour.r, colour.g, colour.b, 0}.packed()) | (a << 24), penWidth,
                                     renderer::canvas::Pen::Solid, 0, 0);
    };
    const float rx = w / 2.0f - (penWidth + 1.0f) / 2.0f;
    const float ry = h / 2.0f - (penWidth + 1.0f) / 2.0f;
    canvas.setPen(pen(0.2f));
    canvas.drawArc({0.0f, 0.0f}, rx, ry, 0.0f, 2.0f * kPi);
    canvas.setPen(pen(1.0f));
    canvas.drawArc({0.0f, 0.0f}, rx, ry, m_arcGap * 2.0f * kPi - 1.5f * kPi, 0.5f * kPi);
    canvas.popTransform();
    canvas.popState();
    canvas.endPath();
}

} // namespace F2
