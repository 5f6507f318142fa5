#include "engine/ui/traderoom/TimeSelectorModels.h"

#include "engine/base/ProcessValues.h"
#include "engine/text/DateTime.h"
#include "engine/text/RelativeDates.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/forms/DfcView.h"
#include "engine/ui/traderoom/ScrollingText.h"
#include "engine/ui/traderoom/TemplateBuilding.h"

#include <fmt/format.h>

namespace F2 {

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr const char* kHeaderEmpty = "select_time_combobox_header_empty";
constexpr const char* kHeader = "select_time_combobox_header";

void setTextOf(UIElement* element, const std::string& text) {
    if (element)
        element->setText(UString::fromUtf8(text));
}

void buildHeaderText(Dfc::View& view, const std::string& text) {
    UIElement* headerText = nullptr;
    UILayout layout;
    layout.bind("bHeaderText", headerText);
    createFromTemplate(&view, layout, kHeader);
    setTextOf(headerText, text);
}

void buildEmptyHeader(Dfc::View& view) {
    createFromTemplate(&view, kHeaderEmpty);
}

// The default click handler of an element.
template <class F> void onClick(UIElement* element, F action) {
    if (element)
        element->events().click.set([action](UIElement*) {
            action();
            return true;
        });
}

} // namespace

std::string dayMonthText(int day, int month) {
    return fmt::format("{} {}", day, monthName(month - 1, currentLanguage()).toUtf8());
}

TimeModelBase::~TimeModelBase() = default;

void TimePointEmptyModel::buildHeader(Dfc::View& view, New::ComboBox&) {
    buildEmptyHeader(view);
}

void TimePointEmptyModel::buildItem(Dfc::View& view, New::ComboBox&) {
    createFromTemplate(&view, "select_time_combobox_item_empty");
}

std::string TimePointItemModel::label() const {
    const std::int64_t seconds = toDisplayTime(m_time) / kNanosPerSecond;
    return formatDate(seconds, currentLanguage()).toUtf8() + ", " + formatTimeShort(seconds) + " " +
           formatUtcOffset(true);
}

void TimePointItemModel::buildHeader(Dfc::View& view, New::ComboBox&) {
    buildHeaderText(view, label());
}

void TimePointItemModel::buildItem(Dfc::View& view, New::ComboBox& comboBox) {
    UIElement* separator = nullptr;
    UIElement* text = nullptr;
    UILayout layout;
    layout.bind("pSep", separator);
    layout.bind("bItemText", text);
    createFromTemplate(&view, layout,
                       isSelectedIn(comboBox) ? "select_time_combobox_item_selected"
                                              : "select_time_combobox_item");
    setTextOf(text, label());
    // The first time under the empty entry needs no line above it.
    if (separator && isAt(1, comboBox))
        separator->setVisible(false);
}

void TimeOffsetDateSelectorModel::buildHeader(Dfc::View& view, New::ComboBox&) {
    buildEmptyHeader(view);
}

void TimeOffsetDateSelectorModel::buildItem(Dfc::View& view, New::ComboBox&) {
    UIElement* selectedDay = nullptr;
    UIElement* todayText = nullptr;
    UIElement* previousDay = nullptr;
    UIElement* nextDay = nullptr;
    UILayout layout;
    layout.bind("bSelectedDay", selectedDay);
    layout.bind("pTodayText", todayText);
    layout.bind("bPrevDay", previousDay);
    layout.bind("bNextDay", nextDay);
    createFromTemplate(&view, layout, "select_time_combobox_item_day_switcher");
    setTextOf(selectedDay, dayMonthText(m_day, m_month));
    if (todayText)
        todayText->setVisible(m_isToday);
    if (previousDay)
        previousDay->setVisible(!m_isFirstAvailable);
    if (nextDay)
        nextDay->setVisible(true);
    onClick(previousDay, [this] { previousDayClicked(); });
    onClick(nextDay, [this] { nextDayClicked(); });
    // A click beside the buttons neither picks the row nor closes the list: the row takes the pointer, so it
    // goes no further to the list.
    view.events().click.set([](UIElement*) { return true; });
    view.setSolid(true);
}

std::int64_t TimeOffsetItemModel::timePoint() const {
    return m_dayStart + start();
}

std::string TimeOffsetItemModel::rangeText() const {
    return formatTimeOfDay(startHour, startMinute) + " \u2013 " + formatTimeOfDay(endHour, endMinute);
}

std::string TimeOffsetItemModel::headerText() const {
    return dayMonthText(m_day, m_month) + ", " + rangeText();
}

void TimeOffsetItemModel::setPreviousText(std::string text, ScrollMode mode) {
    m_previousText = std::move(text);
    m_scrollMode = mode;
}

void TimeOffsetItemModel::buildHeader(Dfc::View& view, New::ComboBox&) {
    buildHeaderText(view, headerText());
}

void TimeOffsetItemModel::buildItem(Dfc::View& view, New::ComboBox& comboBox) {
    ScrollingText* text = nullptr;
    UILayout layout;
    layout.bind("stItemText", text);
    createFromTemplate(&view, layout,
                       isSelectedIn(comboBox) ? "select_time_combobox_scrolling_item_selected"
                                              : "select_time_combobox_scrolling_item");
    if (!text)
        return;
    if (m_scrollMode == NoScroll) {
        text->setText(rangeText());
        return;
    }
    // The row of the new day starts from the text its place showed on the day before and slides it out.
    text->setText(m_previousText);
    text->scrollTo(rangeText(), m_scrollMode == Forward);
}

} // namespace F2
