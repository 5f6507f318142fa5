#include "engine/ui/traderoom/TimerToOpenPlaceholder.h"

#include "engine/base/Logger.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/traderoom/UITimer.h"

namespace F2 {

TimerToOpenPlaceholder::TimerToOpenPlaceholder() {
    setTemplateName(kTemplate);
    UILayout layout;
    layout.bind("tTimeToOpenAsset", m_countdown);
    buildControlParts(*this, layout);
    getLogger().warn(
        "'{}' is a placeholder: the chart's open timer is not built yet, a plain countdown stands in", kTag);
}

TimerToOpenPlaceholder::~TimerToOpenPlaceholder() = default;

UIElement* createTimerToOpen() {
    return new TimerToOpenPlaceholder();
}

void registerTimerToOpenClass(const char* tag) {
    ElementClassInfo& record = elementClassInfo<TimerToOpenPlaceholder>();
    registerElementClass(record, tag, &createTimerToOpen);
}

void registerTimerToOpen() {
    static const bool done = [] {
        registerTimerToOpenClass(TimerToOpenPlaceholder::kTag);
        UIBuilder::registerElement(TimerToOpenPlaceholder::kTag, &createTimerToOpen);
        return true;
    }();
    (void)done;
}

} // namespace F2
