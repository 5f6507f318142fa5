#include "engine/ui/traderoom/TimeSelectorControllers.h"

#include "engine/base/VozClock.h"
#include "engine/text/DateTime.h"
#include "engine/text/DisplayTime.h"
#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/traderoom/TimeSelectorModels.h"

#include <algorithm>

namespace F2 {

namespace {

constexpr std::int64_t kSlot = 30 * kNanosPerMinute;
constexpr int kWeek = 7;

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t q = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

int weekdayOf(std::int64_t day) {
    // 1970-01-01 was a Thursday.
    const std::int64_t r = (day + 4) % kWeek;
    return static_cast<int>(r < 0 ? r + kWeek : r);
}

struct CivilDate {
    int day;
    int month;
};

CivilDate civilDate(std::int64_t dayNumber) {
    int day = 0;
    int month = 0;
    int year = 0;
    int weekday = 0;
    splitDate(dayNumber * 86'400, day, month, year, weekday);
    return {day, month + 1};
}

} // namespace

SelectorController::SelectorController(New::ComboBox& comboBox)
    : m_headerFactory(comboBox)
    , m_itemFactory(comboBox) {}

SelectorController::~SelectorController() = default;

void SelectorController::attach(New::ComboBox& comboBox) {
    comboBox.setHeaderFactory(&m_headerFactory);
    comboBox.setItemFactory(&m_itemFactory);
    comboBox.setItems(&m_list);
}

void SelectorController::reload() {
    std::vector<std::shared_ptr<TimeModelBase>> made = createModels();
    std::vector<Dfc::ModelBase*> pointers;
    pointers.reserve(made.size());
    for (const auto& entry : made)
        pointers.push_back(entry.get());
    m_retired = std::exchange(m_entries, std::move(made));
    m_list.assign(std::move(pointers));
}

std::int64_t SelectorController::timeAt(unsigned int index) const {
    return index < m_entries.size() ? m_entries[index]->timePoint() : 0;
}

std::vector<std::shared_ptr<TimeModelBase>> SimpleTimeSelector::createModels() {
    std::vector<std::shared_ptr<TimeModelBase>> made;
    made.push_back(std::make_shared<TimePointEmptyModel>());
    for (std::int64_t time : m_timePoints)
        made.push_back(std::make_shared<TimePointItemModel>(time));
    return made;
}

ComplexTimeSelector::ComplexTimeSelector(New::ComboBox& comboBox)
    : SelectorController(comboBox)
    , m_clock([] { return vizevod::VozClock::localNow().time_since_epoch().count(); }) {}

ComplexTimeSelector::~ComplexTimeSelector() = default;

ComplexTimeSelector::Now ComplexTimeSelector::now() const {
    const std::int64_t offset = userUtcOffsetMinutes() * kNanosPerMinute;
    const std::int64_t local = m_clock() + offset;
    const std::int64_t today = floorDiv(local, kNanosPerDay);
    return {offset, today, local - today * kNanosPerDay};
}

const std::vector<WeekdayPeriod>& ComplexTimeSelector::periodsOfDayNumber(std::int64_t day) const {
    return m_periods[static_cast<std::size_t>(weekdayOf(day))];
}

const std::vector<WeekdayPeriod>& ComplexTimeSelector::periodsOfDay(int offset) const {
    return periodsOfDayNumber(m_today + offset);
}

void ComplexTimeSelector::setWorkingHours(New::ComboBox& comboBox, const std::vector<WorkingHours>& hours) {
    for (auto& list : m_periods)
        list.clear();
    const Now current = now();
    m_today = current.today;
    for (const WeekdayPeriod& period : convertWorkingHours(hours, current.offset))
        m_periods[static_cast<std::size_t>(period.weekday % kWeek)].push_back(period);
    int first = kWeek;
    for (int n = 0; n < kWeek; ++n) {
        const auto& periods = periodsOfDay(n);
        if (periods.empty())
            continue;
        if (n * kNanosPerDay + periods.back().period.end() - kSlot > current.timeOfDay) {
            first = n;
            break;
        }
    }
    m_currentDay = m_previousDay = m_firstAvailableDay = first;
    reload();
    attach(comboBox);
}

std::vector<std::shared_ptr<TimeOffsetItemModel>> ComplexTimeSelector::createSlotModels(int offset) const {
    const Now current = now();
    const std::int64_t dayNumber = current.today + offset;
    const CivilDate date = civilDate(dayNumber);
    const std::int64_t dayStart = dayNumber * kNanosPerDay - current.offset;
    std::vector<std::shared_ptr<TimeOffsetItemModel>> slots;
    const auto& periods = periodsOfDayNumber(dayNumber);
    for (auto it = periods.rbegin(); it != periods.rend(); ++it) {
        const TimePeriod& period = it->period;
        const std::int64_t lower = offset == 0 ? std::max(period.start(), current.timeOfDay) : period.start();
        for (std::int64_t k = 1;; ++k) {
            const std::int64_t slotStart = period.end() - k * kSlot;
            if (slotStart < lower)
                break;
            const auto [hour, minute] = TimePeriod::timeOfDay(slotStart);
            const auto [endHour, endMinute] = TimePeriod::timeOfDay(slotStart + kSlot);
            slots.push_back(std::make_shared<TimeOffsetItemModel>(
                TimePeriod(hour, minute, endHour, endMinute), dayStart, date.day, date.month));
        }
    }
    std::reverse(slots.begin(), slots.end());
    return slots;
}

std::vector<std::shared_ptr<TimeModelBase>> ComplexTimeSelector::createModels() {
    m_switcherConnections.clear();
    const CivilDate date = civilDate(m_today + m_currentDay);
    auto switcher = std::make_shared<TimeOffsetDateSelectorModel>(date.day, date.month, m_currentDay == 0,
                                                                  m_currentDay == m_firstAvailableDay);
    m_switcherConnections.push_back(switcher->previousDayClicked.connect([this] { previousDay(); }));
    m_switcherConnections.push_back(switcher->nextDayClicked.connect([this] { nextDay(); }));
    const auto oldSlots = createSlotModels(m_previousDay);
    const auto newSlots = createSlotModels(m_currentDay);
    if (m_previousDay != m_currentDay) {
        const auto mode =
            m_previousDay < m_currentDay ? TimeOffsetItemModel::Forward : TimeOffsetItemModel::Backward;
        for (std::size_t i = 0; i < newSlots.size(); ++i)
            newSlots[i]->setPreviousText(i < oldSlots.size() ? oldSlots[i]->rangeText() : std::string(),
                                         mode);
    }
    std::vector<std::shared_ptr<TimeModelBase>> made;
    made.push_back(std::move(switcher));
    made.insert(made.end(), newSlots.begin(), newSlots.end());
    return made;
}

void ComplexTimeSelector::previousDay() {
    if (m_currentDay <= m_firstAvailableDay)
        return;
    m_previousDay = m_currentDay;
    --m_currentDay;
    while (m_currentDay > m_firstAvailableDay && periodsOfDay(m_currentDay).empty())
        --m_currentDay;
    reload();
    dayChanged();
}

void ComplexTimeSelector::nextDay() {
    m_previousDay = m_currentDay;
    ++m_currentDay;
    const bool anyPeriods =
        std::any_of(m_periods.begin(), m_periods.end(), [](const auto& list) { return !list.empty(); });
    if (anyPeriods)
        while (periodsOfDay(m_currentDay).empty())
            ++m_currentDay;
    reload();
    dayChanged();
}

} // namespace F2
