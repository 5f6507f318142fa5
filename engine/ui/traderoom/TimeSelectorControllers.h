#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/forms/DfcCollection.h"
#include "engine/ui/traderoom/ComboboxFactory.h"
#include "engine/ui/traderoom/TimePeriod.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace F2 {

class TimeModelBase;
class TimeOffsetItemModel;

// What a time selector lists: the controller makes the entries, keeps them alive and hands the combo box
// their list with its factories. Main thread only.
class SelectorController {
public:
    explicit SelectorController(New::ComboBox& comboBox);
    virtual ~SelectorController();

    // Gives the combo box the header factory, the item factory and the entries.
    void attach(New::ComboBox& comboBox);
    // Makes the entries anew and announces the new list.
    void reload();
    // The time of the entry at `index`; 0 past the end.
    std::int64_t timeAt(unsigned int index) const;
    const std::vector<std::shared_ptr<TimeModelBase>>& entries() const { return m_entries; }

protected:
    virtual std::vector<std::shared_ptr<TimeModelBase>> createModels() = 0;

private:
    ComboboxHeaderFactory m_headerFactory;
    ComboboxItemFactory m_itemFactory;
    Dfc::ModelVector m_list;
    std::vector<std::shared_ptr<TimeModelBase>> m_entries;
    // The entries of the list before: a click on one of them may be what reloads.
    std::vector<std::shared_ptr<TimeModelBase>> m_retired;
};

// Fixed points in time after an empty entry.
class SimpleTimeSelector final : public SelectorController {
public:
    using SelectorController::SelectorController;

protected:
    std::vector<std::shared_ptr<TimeModelBase>> createModels() override;

private:
    std::vector<std::int64_t> m_timePoints;
};

// The free 30-minute slots of the personal manager's working hours, one day at a time in the user's time
// zone, with a day switcher as the first entry. Days are offsets from today.
class ComplexTimeSelector final : public SelectorController {
public:
    using Clock = std::function<std::int64_t()>;

    explicit ComplexTimeSelector(New::ComboBox& comboBox);
    ~ComplexTimeSelector() override;

    signal<void()> dayChanged;

    // Takes the working hours, finds the first day with a free slot left and shows it.
    void setWorkingHours(New::ComboBox& comboBox, const std::vector<WorkingHours>& hours);
    void previousDay();
    void nextDay();
    const std::vector<WeekdayPeriod>& periodsOfDay(int offset) const;
    // The free slots of the day, in ascending order, aligned to the ends of the periods.
    std::vector<std::shared_ptr<TimeOffsetItemModel>> createSlotModels(int offset) const;

    int currentDay() const { return m_currentDay; }
    int firstAvailableDay() const { return m_firstAvailableDay; }
    std::int64_t today() const { return m_today; }
    // The local clock (nanoseconds since the epoch, without the server offset); tests fix it.
    void setClockForTesting(Clock clock) { m_clock = std::move(clock); }

protected:
    std::vector<std::shared_ptr<TimeModelBase>> createModels() override;

private:
    struct Now {
        std::int64_t offset;
        std::int64_t today;
        std::int64_t timeOfDay;
    };
    Now now() const;
    const std::vector<WeekdayPeriod>& periodsOfDayNumber(std::int64_t day) const;

    Clock m_clock;
    std::int64_t m_today = 0;
    int m_currentDay = 0;
    int m_previousDay = 0;
    int m_firstAvailableDay = 0;
    std::array<std::vector<WeekdayPeriod>, 7> m_periods;
    std::vector<std::shared_ptr<void>> m_switcherConnections;
};

} // namespace F2
