#pragma once

// Today / yesterday / weekday texts, countdowns, chart time-scale labels and the user's UTC label.
// Timestamps are signed nanoseconds since the Unix epoch unless seconds are said; the display time of
// a timestamp adds displayTimeOffset() seconds. Words come from the string tables. UI thread.

#include "engine/text/DisplayTime.h"

#include <cstdint>
#include <string>

namespace F2 {

std::int64_t toDisplayTime(std::int64_t timestamp);
// "HH:MM" of the display time; empty for a timestamp of 0.
std::string formatTimeOfDay(std::int64_t timestamp);
// Every "%time" becomes the HH:MM of the timestamp (callers pass a display time).
std::string fillTimePlaceholder(std::int64_t timestamp, const std::string& text);
// The key's translation with "%date" (day and month in the interface language) and "%time" filled.
std::string formatDateTimeByKey(std::int64_t timestamp, const std::string& key);
// "Today at 14:30", "Yesterday at 09:05", "Monday at 14:30", "12 March at 14:30", ...; "now" is
// the local clock without the server offset.
std::string formatRelativeDateTime(std::int64_t timestamp);
std::string formatRelativeDateTime(std::int64_t timestamp, std::int64_t now);
// "2d 05h", "05h 12:34", "12:34"; the em dash when nothing remains.
std::string formatCountdown(std::int64_t seconds);
// "5 min" / "5m", "3 hours" / "3h", ...
std::string timescaleLabel(std::int32_t seconds, bool longForm);
// Short label of an expiration period kind (1m, 5m, ... 1d, 7d, 1m); empty for unknown kinds.
std::string expirationPeriodLabel(int kind);
// Label of one of the chart's fixed durations ("5 minutes"); the chart view's durationToString.
std::string plotDurationToString(std::int32_t seconds);
// "UTC+3", "UTC+5:30", "(UTC-3:30)", "UTC" from userUtcOffsetMinutes().
std::string formatUtcOffset(bool withParentheses);
// Seconds over which an asset list shows the price change for a numeric instrument type.
std::int64_t priceChangePeriodForType(int instrumentType);

// The localised text an element shows for a remaining expiration time.
struct ExpirationTimeText {
    std::string key;
    std::string argumentName;
    std::string argumentValue;
};
ExpirationTimeText expirationTimeText(std::int64_t seconds);

// Element is a UI element with setTextLocKey and setTextNamedArgument.
template <class Element> void setExpirationTimeText(Element* element, std::int64_t seconds) {
    if (!element) {
        return;
    }
    const ExpirationTimeText text = expirationTimeText(seconds);
    element->setTextLocKey(text.key);
    element->setTextNamedArgument(text.argumentName, text.argumentValue);
}

} // namespace F2
