#include "engine/ui/widgets/TabRecord.h"

#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>

namespace F2 {

namespace {

constexpr int kButtonKind = 1;
constexpr int kTabPanelKind = 7;
constexpr int kCheckBoxKind = 8;

std::vector<UIElement*>* orderOf(UIElement* element) {
    const TabRecord* record = element->root()->tabRecordIfAny();
    return record ? record->order : nullptr;
}

bool invokeClick(UIElement* target, UIElement* sender) {
    if (!target || !target->eventsIfAny() || target->eventsIfAny()->click.empty())
        return false;
    target->events().click.invoke(sender);
    return true;
}

} // namespace

void TabRecord::registerElement(UIElement* element) {
    if (!element)
        return;
    for (UIElement* child : element->childList())
        registerElement(child);
    TabRecord* record = element->tabRecordIfAny();
    if (!record || !record->tabStop)
        return;
    std::vector<UIElement*>* order = orderOf(element);
    if (!order)
        return;
    record->order = order;
    if (record->tabIndex < 0)
        record->tabIndex = static_cast<std::int32_t>(order->size());
    const auto position = std::find_if(order->begin(), order->end(), [&](UIElement* other) {
        const TabRecord* r = other->tabRecordIfAny();
        return r && r->tabIndex >= record->tabIndex;
    });
    order->insert(position, element);
}

void TabRecord::unregisterElement(UIElement* element) {
    if (!element)
        return;
    for (UIElement* child : element->childList())
        unregisterElement(child);
    TabRecord* record = element->tabRecordIfAny();
    if (!record || !record->tabStop || !record->order)
        return;
    auto& order = *record->order;
    order.erase(std::remove(order.begin(), order.end(), element), order.end());
    record->order = nullptr;
}

std::function<UIElement*(const UIElement*)>& TabRecord::currentPageQuery() {
    static std::function<UIElement*(const UIElement*)> query;
    return query;
}

std::function<void(UIElement*)>& TabRecord::checkBoxToggle() {
    static std::function<void(UIElement*)> toggle;
    return toggle;
}

bool TabRecord::isFocusable(const UIElement* element) {
    if (!element)
        return false;
    if (const auto& pageOf = currentPageQuery()) {
        for (const UIElement* a = element->parent(); a; a = a->parent()) {
            if (a->kind() != kTabPanelKind)
                continue;
            const UIElement* page = pageOf(a);
            if (!page)
                continue;
            // Anywhere inside the shown page, not only among its direct children: a field in a group of
            // the page is as reachable as one placed on it.
            if (page != element && !page->isAncestorOf(element))
                return false;
            break;
        }
    }
    for (const UIElement* e = element; e; e = e->parent()) {
        if (!e->isVisible() || e->dead() || !e->isEnabled())
            return false;
    }
    return true;
}

bool TabRecord::isFocusWithin(const UIElement* element) {
    return element && (element->hasFocus() || (element->parent() && element->parent()->hasFocus()));
}

bool TabRecord::canTakeFocus(const UIElement* element, bool checkFocusable, bool acceptParent) {
    if (!element || (checkFocusable && !isFocusable(element)))
        return false;
    const TabRecord* own = element->tabRecordIfAny();
    if (own && own->tabStop)
        return true;
    if (acceptParent && element->parent()) {
        const TabRecord* parent = element->parent()->tabRecordIfAny();
        return parent && parent->tabStop;
    }
    return false;
}

bool TabRecord::navigate(UIElement* element, int key) {
    if (!element)
        return false;
    const TabRecord* record = element->tabRecordIfAny();
    std::vector<UIElement*>* order = record ? record->order : nullptr;
    if (key == InputState::KeyTab && order && !order->empty()) {
        const auto position = std::find(order->begin(), order->end(), element);
        if (position != order->end()) {
            const auto& held = InputState::instance().pressedKeys();
            const bool tabOnly = held.size() == 1 && held[0] == InputState::KeyTab;
            const bool shift = held.size() == 2 &&
                               std::find(held.begin(), held.end(), InputState::KeyShift) != held.end() &&
                               std::find(held.begin(), held.end(), InputState::KeyTab) != held.end();
            if (!tabOnly && !shift)
                return false;
            const std::size_t count = order->size();
            if (count < 2)
                return false;
            const std::size_t index = static_cast<std::size_t>(position - order->begin());
            for (std::size_t i = 1; i < count; ++i) {
                UIElement* candidate = (*order)[shift ? (index + count - i) % count : (index + i) % count];
                if (candidate && candidate != element && isFocusable(candidate) &&
                    canTakeFocus(candidate, false, true)) {
                    element->removeFocus();
                    candidate->setFocus();
                    return true;
                }
            }
            return false;
        }
    }
    if (!isFocusable(element) || !canTakeFocus(element, false, true))
        return false;
    if (element->kind() == kButtonKind && key == InputState::KeyEnter)
        return invokeClick(element, element) || invokeClick(element->parent(), element);
    if (element->kind() == kCheckBoxKind && key == InputState::KeySpace && checkBoxToggle()) {
        checkBoxToggle()(element);
        return true;
    }
    if ((key == InputState::KeyEnter || key == InputState::KeyEscape) && order) {
        const std::int32_t role = key == InputState::KeyEnter ? Accept : Cancel;
        for (UIElement* entry : *order) {
            const TabRecord* r = entry ? entry->tabRecordIfAny() : nullptr;
            if (r && r->role == role && isFocusable(entry) && canTakeFocus(entry, false, true)) {
                if (entry->eventsIfAny())
                    entry->events().click.invoke(entry);
                return true;
            }
        }
    }
    return false;
}

} // namespace F2
