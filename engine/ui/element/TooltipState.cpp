#include "engine/ui/element/TooltipState.h"

#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/TextLayout.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/UString.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/widgets/Hints.h"

namespace F2 {

namespace {

constexpr std::int64_t kTooltipLifetimeNs = 3'600'000'000'000;

} // namespace

TooltipState& TooltipState::instance() {
    static TooltipState state;
    return state;
}

void TooltipState::scheduleTooltip(UIElement* element) {
    if (!element || element->dead())
        return;
    const UIElement* owner = instance().m_owner;
    for (const UIElement* e = element; e && owner; e = e->parent()) {
        if (e == owner)
            return;
    }
    const UIElement::Tooltip* record = element->tooltipIfAny();
    if (!record)
        return;
    if (element->elisionTooltip()) {
        if (!record->automaticActive && record->automatic)
            return;
    } else if (record->text.empty()) {
        return;
    }
    const TouchPoint& pointer = MVTouchState::instance()->m_touches[0];
    const float x = pointer.x, y = pointer.y;
    const ElementRef ref = element->ref();
    UIEnvironment::current().postDelayed(
        [ref, x, y] {
            UIElement* target = ref.get();
            if (!target || !target->tooltipIfAny())
                return;
            const TouchPoint& now = MVTouchState::instance()->m_touches[0];
            if (now.x != x || now.y != y)
                return;
            instance().show(target);
        },
        0);
}

void TooltipState::show(UIElement* element) {
    hide();
    if (!element || !element->tooltipIfAny())
        return;
    const UIElement::Tooltip& record = *element->tooltipIfAny();
    UString text;
    if (record.automatic) {
        if (const TextLayout* layout = element->textLayoutIfAny())
            text = layout->text();
    } else if (record.textIsKey) {
        text = UString::fromUtf8(MVLocalization::instance().translate(record.text));
    } else {
        text = UString::fromUtf8(record.text);
    }
    if (text.isEmpty())
        return;
    const std::size_t comma = record.style.find(',');
    const std::string sideName = record.style.substr(0, comma);
    const std::string frame = comma == std::string::npos ? "hint_frame" : record.style.substr(comma + 1);
    const int side = sideName == "top" ? 2 : sideName == "bottom" ? 7 : sideName == "left" ? 4 : 0;
    m_hint = showTextHintForElement(text, element, side, kTooltipLifetimeNs, frame, -1.0);
    m_owner = element;
    m_callback = record.shownCallback;
    m_shownAt = UIEnvironment::current().wallTicks();
}

void TooltipState::hide() {
    if (!m_hint && !m_owner)
        return;
    if (m_hint)
        hideHint(m_hint, true);
    if (m_callback)
        m_callback((UIEnvironment::current().wallTicks() - m_shownAt) / 10'000);
    m_hint = 0;
    m_owner = nullptr;
    m_callback = nullptr;
}

void TooltipState::forgetOwner(const UIElement* element) {
    if (m_owner == element)
        hide();
}

} // namespace F2
