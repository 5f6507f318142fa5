#pragma once

#include "engine/text/MessagePart.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace F2 {
class ModelValue;
}

namespace F2::l10n {
class FormatStringContext;
}

namespace F2::l10n::details {

// Typed message arguments. Invalid explicit patterns write nothing.
void formatNumber(OutputBuffer& out, double value, ArgStyle style, const char* pattern);
void formatMoney(OutputBuffer& out, double value, std::string_view currency, ArgStyle style,
                 const char* pattern);

// Nanoseconds held by a number (seconds), a std::chrono duration or a nanosecond time point; 0 for
// anything else.
std::int64_t toNanoseconds(const ModelValue& value);

// Dates and times are shifted by the context's offset and split in UTC.
void formatDateTime(OutputBuffer& out, std::int64_t nanoseconds, const FormatStringContext& context,
                    bool timeOfDay, ArgStyle style, const char* pattern);
void formatDuration(OutputBuffer& out, std::int64_t nanoseconds, const std::string& locale, ArgStyle style,
                    const char* pattern);

// True when a pattern asks for a width or precision of 1000 or more; such patterns write nothing.
bool hasHugeField(std::string_view format);

// The built-in month and duration messages; a locale without a row gets the "en_US" row.
using MonthMessages = std::array<const MessagePart*, 12>;
using DurationMessages = std::array<const MessagePart*, 6>;
const MonthMessages& monthNamesLong(const std::string& locale);
const MonthMessages& monthNamesShort(const std::string& locale);
const DurationMessages& durationNamesLong(const std::string& locale);
const DurationMessages& durationNamesShort(const std::string& locale);

} // namespace F2::l10n::details
