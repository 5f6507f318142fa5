#include "engine/net/http/HttpDate.h"

#include "engine/text/RegexPattern.h"

#include <charconv>
#include <chrono>
#include <fmt/format.h>
#include <utf8.h>

namespace F2::core::http {
namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kDaysInMonth[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                     {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
constexpr std::int64_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::int64_t kLatestFormatted = 253402257600; // 9999-12-31 12:00:00 UTC

bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool readInt32(std::string_view digits, std::int32_t& value) {
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

bool readUInt64(std::string_view digits, std::uint64_t& value) {
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

struct DateForm {
    RegexPattern pattern;
    int day, month, year, hour, minute, second; // capture groups
};

const DateForm* dateForms() {
    static const DateForm forms[] = {
        {RegexPattern(R"(\w+,\s+(\d+)\s+(\w\w\w)\s+(\d\d\d\d)\s+(\d+):(\d+):(\d+)\s+\w+)"), 1, 2, 3, 4, 5, 6},
        {RegexPattern(R"(\w+,\s+(\d+)-(\w\w\w)-(\d+)\s+(\d+):(\d+):(\d+)\s+\w+)"), 1, 2, 3, 4, 5, 6},
        {RegexPattern(R"(\w+\s+(\w\w\w)\s+(\d+)\s+(\d+):(\d+):(\d+)\s+(\d+))"), 2, 1, 6, 3, 4, 5},
    };
    return forms;
}

TimePoint fail(bool* ok) {
    if (ok)
        *ok = false;
    return kNoTime;
}

} // namespace

TimePoint currentTimePoint() {
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string formatHttpDate(TimePoint time, int kind) {
    if (kind != 0 && kind != 1)
        return {};
    std::int64_t s = time / kTicksPerSecond;
    if (s > kLatestFormatted)
        s = kLatestFormatted;
    std::int64_t days = s / 86400;
    const std::int64_t r = s - days * 86400;
    const std::int64_t hour = r / 3600;
    const std::int64_t minute = (r - hour * 3600) / 60;
    const std::int64_t second = r % 60;
    const std::int64_t weekday = ((days + 4) % 7 + 7) % 7;
    std::int64_t year = 1970;
    while (days >= (isLeapYear(year) ? 366 : 365)) {
        days -= isLeapYear(year) ? 366 : 365;
        ++year;
    }
    int month = 0;
    const int leap = isLeapYear(year) ? 1 : 0;
    while (month < 11 && days >= kDaysInMonth[leap][month]) {
        days -= kDaysInMonth[leap][month];
        ++month;
    }
    const std::int64_t day = days + 1;
    if (kind == 0)
        return fmt::format("{}, {:02} {} {} {:02}:{:02}:{:02} GMT", kWeekdays[weekday], day, kMonths[month],
                           year, hour, minute, second);
    return fmt::format("{}-{:02}-{:02}T{:02}:{:02}:{:02}Z", year, month + 1, day, hour, minute, second);
}

int monthFromName(std::string_view name) {
    if (name.size() != 3)
        return 12;
    for (int i = 0; i < 12; ++i) {
        bool same = true;
        for (int k = 0; k < 3; ++k) {
            const char c = name[k];
            const char lowerC = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            const char m = kMonths[i][k];
            const char lowerM = m >= 'A' && m <= 'Z' ? static_cast<char>(m - 'A' + 'a') : m;
            same = same && lowerC == lowerM;
        }
        if (same)
            return i;
    }
    return 12;
}

TimePoint parseHttpDate(std::string_view text, bool* ok) {
    // The patterns read UTF-8; other bytes cannot be part of a date anyway.
    if (!utf8::is_valid(text.begin(), text.end()))
        return fail(ok);
    const DateForm* forms = dateForms();
    RegexMatch match;
    const DateForm* found = nullptr;
    for (int i = 0; i < 3 && !found; ++i) {
        if (forms[i].pattern.search(text.data(), text.size(), match))
            found = &forms[i];
    }
    if (!found)
        return fail(ok);
    const int month = monthFromName(match.view(found->month));
    if (month == 12)
        return fail(ok);
    std::uint64_t yearDigits = 0;
    if (!readUInt64(match.view(found->year), yearDigits) || yearDigits > 1000000000)
        return fail(ok);
    auto year = static_cast<std::int64_t>(yearDigits);
    if (year < 100)
        year += year < 70 ? 2000 : 1900;
    std::int64_t days = (year - 1970) * 365 + kDaysBeforeMonth[month] + (year - 1600) / 400 -
                        (year - 1900) / 100 + (year - 1968) / 4;
    if (isLeapYear(year) && month < 2)
        --days;
    std::int32_t day = 0, hour = 0, minute = 0, second = 0;
    if (!readInt32(match.view(found->day), day) || !readInt32(match.view(found->hour), hour) ||
        !readInt32(match.view(found->minute), minute) || !readInt32(match.view(found->second), second))
        return fail(ok);
    const std::int64_t s = (((days + day - 1) * 24 + hour) * 60 + minute) * 60 + second;
    TimePoint ticks = 0;
    // A year far outside the clock's range is no date.
    if (__builtin_mul_overflow(s, kTicksPerSecond, &ticks) || ticks == kNoTime)
        return fail(ok);
    if (ok)
        *ok = true;
    return ticks;
}

TimePoint timeFromCalendar(const std::tm& fields) {
    std::int64_t y = static_cast<std::int64_t>(fields.tm_year) + fields.tm_mon / 12;
    const int m = fields.tm_mon % 12;
    // A negative month left over by the C division counts from the end of the previous year.
    const int month = m < 0 ? m + 12 : m;
    if (m < 0)
        --y;
    std::int64_t days = kDaysBeforeMonth[month] + (y - 70) * 365 + (y + 300) / 400 - y / 100 + (y - 68) / 4;
    if (isLeapYear(y + 1900) && month < 2)
        --days;
    std::int64_t seconds = days * 86400 + (static_cast<std::int64_t>(fields.tm_mday) - 1) * 86400 +
                           static_cast<std::int64_t>(fields.tm_hour) * 3600 +
                           static_cast<std::int64_t>(fields.tm_min) * 60 + fields.tm_sec;
    if (fields.tm_isdst == 1)
        seconds -= 3600;
    return seconds * kTicksPerSecond;
}

namespace {

// A left-to-right reader of an ISO 8601 text.
struct IsoReader {
    std::string_view text;
    std::size_t at = 0;

    bool peek(char c) const { return at < text.size() && text[at] == c; }
    bool take(char c) {
        if (!peek(c))
            return false;
        ++at;
        return true;
    }
    bool isDigit(std::size_t offset = 0) const {
        return at + offset < text.size() && text[at + offset] >= '0' && text[at + offset] <= '9';
    }
    // Exactly `count` digits, else nothing is consumed.
    bool digits(int count, int& value) {
        for (int i = 0; i < count; ++i) {
            if (!isDigit(static_cast<std::size_t>(i)))
                return false;
        }
        value = 0;
        for (int i = 0; i < count; ++i)
            value = value * 10 + (text[at++] - '0');
        return true;
    }
};

} // namespace

TimePoint parseIso8601Date(std::string_view text, bool* ok) {
    if (text.size() < 4)
        return fail(ok);
    IsoReader in{text};
    std::tm fields{};
    fields.tm_mday = 1;
    std::int64_t milliseconds = 0;
    const auto stop = [&]() {
        if (ok)
            *ok = true;
        return timeFromCalendar(fields) + milliseconds * 10000;
    };
    bool negative = false;
    if (!in.take('+') && in.peek('-') && !(in.at + 1 < text.size() && text[in.at + 1] == '-')) {
        ++in.at;
        negative = true;
    }
    int year = 0;
    if (!in.digits(4, year))
        return fail(ok);
    fields.tm_year = (negative ? -year : year) - 1900;
    in.take('-');
    if (in.take('W')) {
        int week = 0;
        if (!in.digits(2, week))
            return fail(ok);
        in.take('-');
        int weekday = 1;
        in.digits(1, weekday);
        fields.tm_mday = (week - 1) * 7 + weekday;
    } else {
        int month = 0;
        if (!in.digits(2, month))
            return stop();
        fields.tm_mon = month - 1;
        if (in.isDigit() && in.isDigit(1)) {
            in.digits(2, fields.tm_mday);
        } else if (in.isDigit()) {
            int last = 0;
            in.digits(1, last);
            fields.tm_mon = 0;
            fields.tm_mday = month * 10 + last;
        } else {
            in.take('-');
            int day = 0;
            if (!in.digits(2, day))
                return stop();
            fields.tm_mday = day;
        }
    }
    if (!in.take('T'))
        return stop();
    if (!in.digits(2, fields.tm_hour))
        return fail(ok);
    in.take(':');
    if (!in.digits(2, fields.tm_min))
        return fail(ok);
    in.take(':');
    if (in.isDigit()) {
        const int count = in.isDigit(1) ? 2 : 1;
        in.digits(count, fields.tm_sec);
    }
    if (in.take('.')) {
        int fraction = 0;
        if (!in.digits(3, fraction))
            return stop();
        milliseconds = fraction;
    }
    const bool plus = in.peek('+');
    if (plus || in.peek('-')) {
        ++in.at;
        int hours = 0;
        if (in.digits(2, hours)) {
            in.take(':');
            int minutes = 0;
            in.digits(2, minutes);
            const int offset = hours * 60 + minutes;
            fields.tm_min += plus ? -offset : offset;
        }
    }
    return stop();
}

} // namespace F2::core::http
