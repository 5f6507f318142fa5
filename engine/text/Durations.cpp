#include "engine/text/Durations.h"

#include "engine/text/DateTime.h"
#include "engine/text/StringUtils.h"
#include "engine/text/TextLookup.h"

#include <algorithm>
#include <fmt/format.h>
#include <regex>

namespace F2 {
namespace {

std::string countText(std::int32_t count, const char* key) {
    const std::string name = key != nullptr ? key : "";
    const std::string number = intToString(count);
    std::string text = replaceAll(translatePluralKey(name, count), "%s", number);
    if (text.empty()) {
        text = replaceAll(translateKey(name), "%s", number);
    }
    return text;
}

std::string paddedTwo(std::int64_t value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

bool sameCalendarDate(std::int64_t first, std::int64_t second) {
    const DateTimeParts a = dateTimeParts(first);
    const DateTimeParts b = dateTimeParts(second);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

} // namespace

std::string translateMinutesCount(std::int64_t seconds, const char* key) {
    return countText(static_cast<std::int32_t>(seconds / 60), key);
}

std::string translateHoursCount(std::int64_t seconds, const char* key) {
    return countText(static_cast<std::int32_t>(seconds / 3600), key);
}

std::string intToString(const std::int32_t& value) {
    return fmt::format("{}", value);
}

std::string formatDurationHours(bool colonForm, const std::string& hours) {
    if (colonForm) {
        return hours + ":";
    }
    return replaceAll(translateKey("desktop.platform.timescale_3h-short"), "%s", hours) + " ";
}

std::string formatDuration(std::int64_t seconds, bool colonForm) {
    const std::string ss = paddedTwo(seconds % 60);
    const std::string mm = paddedTwo(seconds / 60 % 60);
    const std::string hh = paddedTwo(seconds / 3600 % 24);
    const auto days = static_cast<std::int32_t>(seconds / 86400);
    if (days >= 1) {
        return replaceAll(translateKey("desktop.platform.timescale_30d-short"), "%s", intToString(days)) +
               " " + formatDurationHours(colonForm, hh) + mm + ":" + ss;
    }
    if (hh == "00") {
        return mm + ":" + ss;
    }
    return formatDurationHours(colonForm, hh) + mm + ":" + ss;
}

std::string formatClockCompact(std::int64_t seconds) {
    int hoursTens = 0;
    int hoursOnes = 0;
    int minutesTens = 0;
    int minutesOnes = 0;
    int secondsTens = 0;
    int secondsOnes = 0;
    clockDigits(seconds, hoursTens, hoursOnes, minutesTens, minutesOnes, secondsTens, secondsOnes);
    std::string text;
    if (hoursTens != 0) {
        text += fmt::format("{}{}:{}", hoursTens, hoursOnes, minutesTens);
    } else if (hoursOnes != 0) {
        text += fmt::format("{}:{}", hoursOnes, minutesTens);
    } else if (minutesTens != 0) {
        text += fmt::format("{}", minutesTens);
    }
    return text + fmt::format("{}:{}{}", minutesOnes, secondsTens, secondsOnes);
}

std::string lastSeenText(std::int64_t elapsed, std::int64_t now, std::int32_t displayOffset) {
    if (elapsed < 120) {
        return translateKey("desktop.platform.profile.lastseen1minute");
    }
    if (elapsed < 3600) {
        return translateMinutesCount(elapsed, "desktop.platform.profile.lastseen3minutes");
    }
    if (elapsed < 7200) {
        return translateKey("desktop.platform.profile.lastseen1hour");
    }
    if (elapsed < 14400) {
        return translateHoursCount(elapsed, "desktop.platform.profile.lastseen3hours");
    }
    if (elapsed == now) {
        return translateKey("desktop.platform.profile.lastseen_a_long_time_ago");
    }
    const std::int64_t shownTime = std::max<std::int64_t>(now - elapsed + displayOffset, 0);
    const std::int64_t shownNow = std::max<std::int64_t>(now + displayOffset, 0);
    const bool broken = dateTimeParts(shownTime).year == 0 || dateTimeParts(shownNow).year == 0;
    if (!broken && !sameCalendarDate(shownTime, shownNow)) {
        return substituteDateTime(shownTime, "desktop.platform.profile.lastseen_on_at");
    }
    return substituteTime(shownTime, UString::fromUtf8(translateKey("desktop.platform.profile.lastseen_at")));
}

std::int64_t parseIso8601Duration(const std::string& text) {
    static const std::regex pattern(
        R"(P(?:(\d+)Y)?(?:(\d+)M)?(?:(\d+)W)?(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+(?:\.\d+)?)S)?)?)",
        std::regex::ECMAScript);
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return 0;
    }
    std::int64_t fields[7] = {};
    for (std::size_t i = 0; i < 7; ++i) {
        if (!match[i + 1].matched) {
            continue;
        }
        try {
            fields[i] = std::stoi(match[i + 1].str());
        } catch (const std::exception&) {
            // A number beyond 32 bits is not a duration we can show.
            return 0;
        }
    }
    const auto weeksAndDays = static_cast<std::int32_t>(static_cast<std::uint32_t>(fields[2]) * 7u +
                                                        static_cast<std::uint32_t>(fields[3]));
    return fields[0] * 31536000 + fields[1] * 2592000 + static_cast<std::int64_t>(weeksAndDays) * 86400 +
           fields[4] * 3600 + fields[5] * 60 + fields[6];
}

} // namespace F2
