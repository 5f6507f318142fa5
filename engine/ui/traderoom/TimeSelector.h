#pragma once

#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/traderoom/TimePeriod.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace F2 {

class ComplexTimeSelector;
class SelectorController;
class SimpleTimeSelector;

// A combo box for choosing a point in time (markup "time_selector"). Given the personal manager's working
// hours it lists, one day at a time in the user's time zone, the free 30-minute slots left, under a day
// switcher that pages between the days with working hours; entry 0 is always that switcher. Main thread only.
class TimeSelector : public New::ComboBox {
public:
    static constexpr const char* kTag = "time_selector";

    TimeSelector();
    ~TimeSelector() override;
    static void registerClass();

    // Switches to the working-hours slots for good and shows the first day with a slot left.
    void setWorkingHours(const std::vector<WorkingHours>& hours);
    // A slot (not the day switcher) is selected.
    bool hasSelection();
    // The selected slot's start, nanoseconds since the epoch; 0 without one.
    std::int64_t selectedTime();

    ComplexTimeSelector& complexController() { return *m_complex; }
    SelectorController& currentController() { return *m_current; }

private:
    void onDayChanged();
    void turnExpandIcon(float from, float to);

    std::unique_ptr<SimpleTimeSelector> m_simple;
    std::unique_ptr<ComplexTimeSelector> m_complex;
    SelectorController* m_current = nullptr;
    std::shared_ptr<void> m_dayChanged;
};

} // namespace F2
