#include "engine/ui/traderoom/ScrollingText.h"

#include "engine/base/Logger.h"
#include "engine/text/UString.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/traderoom/PositionInParentAnimation.h"

namespace F2 {

namespace {

UIElement* createFillElement() {
    return UIElement::create("w=fill; h=fill;");
}

// The element and its descendants.
UIElement* cloneSubtree(UIElement* element) {
    UIElement* copy = element->clone();
    if (!copy)
        return nullptr;
    for (UIElement* child : element->children()) {
        if (UIElement* childCopy = cloneSubtree(child))
            copy->appendChild(childCopy);
    }
    return copy;
}

void setTextElementText(UIElement* copy, const std::string& text) {
    if (UIElement* target = copy->findChild("bTextElement"))
        target->setText(UString::fromUtf8(text));
}

void slide(UIElement* element, float fromX, float toX, std::function<void()> done) {
    stopElementAnimations(element);
    PositionInParentAnimation animation(ScrollingText::kSlideMs);
    animation.from = {fromX, 0.0f, true};
    animation.to = {toX, 0.0f, true};
    animation.easing = easeOutCirc;
    animation.onFinish = std::move(done);
    animate(animation, element);
}

} // namespace

ScrollingText::ScrollingText() {
    registerTrackedDrawing<ScrollingText>();
}

ScrollingText::~ScrollingText() = default;

void ScrollingText::registerClass() {
    static const bool done =
        (registerControlClass<ScrollingText>(kTag, *newControlAttributeTable(), false), true);
    (void)done;
}

void ScrollingText::rebuildParts() {
    getLogger().error("ScrollingText: recreate() is not supported");
}

void ScrollingText::ensureTextElements() {
    if (m_current)
        return;
    m_current = createFillElement();
    m_incoming = createFillElement();
    m_incoming->setVisible(false);
    for (UIElement* child : children()) {
        if (UIElement* copy = cloneSubtree(child))
            m_current->appendChild(copy);
        if (UIElement* copy = cloneSubtree(child))
            m_incoming->appendChild(copy);
    }
    removeAllChildren();
    appendChild(m_current);
    appendChild(m_incoming);
}

void ScrollingText::setText(const std::string& text) {
    ensureTextElements();
    setTextElementText(m_current, text);
}

void ScrollingText::scrollTo(const std::string& text, bool forward) {
    ensureTextElements();
    setTextElementText(m_incoming, text);
    const float d = forward ? 1.0f : -1.0f;
    m_incoming->setVisible(true);
    slide(m_incoming, d, 0.0f, nullptr);
    const ElementRef self = ref();
    slide(m_current, 0.0f, -d, [self, text] {
        auto* owner = dynamic_cast<ScrollingText*>(self.get());
        if (!owner)
            return;
        UIElement* current = owner->m_current;
        UIElement* incoming = owner->m_incoming;
        incoming->setPosition(current->x(), current->y());
        current->setPosition(0.0f, 0.0f);
        setTextElementText(current, text);
        stopElementAnimations(incoming);
        incoming->setVisible(false);
    });
}

} // namespace F2
