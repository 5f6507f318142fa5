#pragma once

#include <cstdint>
#include <functional>

namespace F2 {

class UIElement;

// The one tooltip that shows: the hint that displays it, the element it belongs to and when it appeared.
class TooltipState {
public:
    static TooltipState& instance();

    // Called when the pointer rests on an element: shows its tooltip at the next frame unless the pointer
    // moved meanwhile.
    static void scheduleTooltip(UIElement* element);
    // Hides the tooltip that shows, then shows the element's at once.
    void show(UIElement* element);
    // Reports how long the tooltip was visible to its callback.
    void hide();
    // The element's destructor: hides the tooltip when the element owns it.
    void forgetOwner(const UIElement* element);

    UIElement* owner() const { return m_owner; }
    std::uint32_t hint() const { return m_hint; }

private:
    std::uint32_t m_hint = 0;
    UIElement* m_owner = nullptr;
    std::function<void(std::int64_t)> m_callback;
    std::int64_t m_shownAt = 0;
};

} // namespace F2
