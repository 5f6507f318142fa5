#pragma once

#include "engine/ui/widgets/UIControl.h"

namespace F2 {

class UITimer;

// Stands for the chart's open timer (the countdown shown until a closed asset opens or leaves its auction)
// until the chart's own class exists: built complete by its constructor from the template
// "timer_to_open_active_on_plot_template", whose countdown is "tTimeToOpenAsset". Every one made says in the
// log that it is a placeholder. Its markup attributes are the control's. Main thread only.
class TimerToOpenPlaceholder : public UIControl {
public:
    static constexpr const char* kTag = "timer_to_open_active_on_plot";
    static constexpr const char* kTemplate = "timer_to_open_active_on_plot_template";

    TimerToOpenPlaceholder();
    ~TimerToOpenPlaceholder() override;

    UITimer* countdown() const { return m_countdown; }

private:
    UITimer* m_countdown = nullptr;
};

// A new placeholder open timer, owned by the caller.
UIElement* createTimerToOpen();
// Names the class record after the tag, gives it the creator and enters it in the element class registry
// under the tag and the class's type (an entry already there stays).
void registerTimerToOpenClass(const char* tag);
// The class under "timer_to_open_active_on_plot", and the tag in the UI builder's table; once.
void registerTimerToOpen();

} // namespace F2
