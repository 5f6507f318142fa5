#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/traderoom/ComboboxModel.h"
#include "engine/ui/traderoom/TimePeriod.h"

#include <cstdint>
#include <string>

namespace F2 {

class UIElement;

// The entries of a time selector: each builds its header and list row from the pack's templates. Time
// points are nanoseconds since 1970-01-01 UTC. Main thread only.

// "17 December": the day and the month's name (month 1-12) in the interface language.
std::string dayMonthText(int day, int month);

class TimeModelBase : public ComboboxModel {
public:
    ~TimeModelBase() override;
    // The time the entry stands for; 0 when none.
    virtual std::int64_t timePoint() const { return 0; }
};

// Nothing chosen yet: the prompt in the header, a one-pixel row.
class TimePointEmptyModel final : public TimeModelBase {
public:
    void buildHeader(Dfc::View& view, New::ComboBox& comboBox) override;
    void buildItem(Dfc::View& view, New::ComboBox& comboBox) override;
};

// One point in time: "17 December, 14:30 (UTC+3)".
class TimePointItemModel final : public TimeModelBase {
public:
    explicit TimePointItemModel(std::int64_t time)
        : m_time(time) {}
    std::int64_t timePoint() const override { return m_time; }
    std::string label() const;
    void buildHeader(Dfc::View& view, New::ComboBox& comboBox) override;
    void buildItem(Dfc::View& view, New::ComboBox& comboBox) override;

private:
    std::int64_t m_time;
};

// The list's first row: the day shown, "today" when it is, and the buttons to the previous and next day
// (no previous day from the first day with a free slot).
class TimeOffsetDateSelectorModel final : public TimeModelBase {
public:
    TimeOffsetDateSelectorModel(int day, int month, bool isToday, bool isFirstAvailable)
        : m_day(static_cast<std::uint8_t>(day))
        , m_month(static_cast<std::uint8_t>(month))
        , m_isToday(isToday)
        , m_isFirstAvailable(isFirstAvailable) {}

    signal<void()> previousDayClicked;
    signal<void()> nextDayClicked;

    int day() const { return m_day; }
    int month() const { return m_month; }
    bool isToday() const { return m_isToday; }
    bool isFirstAvailable() const { return m_isFirstAvailable; }
    void buildHeader(Dfc::View& view, New::ComboBox& comboBox) override;
    void buildItem(Dfc::View& view, New::ComboBox& comboBox) override;

private:
    std::uint8_t m_day;
    std::uint8_t m_month;
    bool m_isToday;
    bool m_isFirstAvailable;
};

// A free 30-minute slot of one day: "10:30 – 11:00" in the row, "17 December, 10:30 – 11:00" in the header.
// After a day change the row takes over the text of the row at its place on the day before and slides it
// out: forwards when paging to a later day, backwards to an earlier one.
class TimeOffsetItemModel final : public TimeModelBase, public TimePeriod {
public:
    enum ScrollMode : int { NoScroll = 0, Forward = 1, Backward = 2 };

    TimeOffsetItemModel(const TimePeriod& period, std::int64_t dayStart, int day, int month)
        : TimePeriod(period)
        , m_dayStart(dayStart)
        , m_day(static_cast<std::uint8_t>(day))
        , m_month(static_cast<std::uint8_t>(month)) {}

    std::int64_t timePoint() const override;
    std::string rangeText() const;
    std::string headerText() const;
    void setPreviousText(std::string text, ScrollMode mode);
    const std::string& previousText() const { return m_previousText; }
    ScrollMode scrollMode() const { return m_scrollMode; }
    void buildHeader(Dfc::View& view, New::ComboBox& comboBox) override;
    void buildItem(Dfc::View& view, New::ComboBox& comboBox) override;

private:
    std::int64_t m_dayStart;
    std::uint8_t m_day;
    std::uint8_t m_month;
    std::string m_previousText;
    ScrollMode m_scrollMode = NoScroll;
};

} // namespace F2
