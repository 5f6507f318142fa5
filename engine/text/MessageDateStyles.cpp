#include "engine/text/FormatStringContext.h"
#include "engine/text/MemoryPool.h"
#include "engine/text/MessageParser.h"
#include "engine/text/MessageStyles.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <iterator>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace F2::l10n::details {

namespace {

constexpr std::int64_t nanosPerSecond = 1000000000;

std::int64_t saturatingMultiply(std::int64_t value, std::int64_t factor) {
    std::int64_t result = 0;
    if (__builtin_mul_overflow(value, factor, &result))
        return (value < 0) != (factor < 0) ? std::numeric_limits<std::int64_t>::min()
                                           : std::numeric_limits<std::int64_t>::max();
    return result;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return result;
}

template <typename Duration> bool durationNanos(const ModelValue& v, std::int64_t& result) {
    if (const auto* d = v.get<Duration>()) {
        result = saturatingMultiply(
            static_cast<std::int64_t>(d->count()),
            static_cast<std::int64_t>(Duration::period::num * nanosPerSecond / Duration::period::den));
        return true;
    }
    return false;
}

std::tm utcFields(std::int64_t seconds) {
    std::tm fields{};
    const auto t = static_cast<std::time_t>(seconds);
    if (!gmtime_r(&t, &fields)) {
        const std::time_t epoch = 0;
        gmtime_r(&epoch, &fields);
    }
    return fields;
}

void formatTm(OutputBuffer& out, const std::tm& fields, std::string_view conversion) {
    std::string format = "{:";
    format += conversion;
    format += '}';
    if (hasHugeField(format))
        return;
    try {
        fmt::vformat_to(std::back_inserter(out), format, fmt::make_format_args(fields));
    } catch (const std::exception&) {
        // A malformed pattern from a translation writes nothing.
    }
}

// Formats a built-in message with its three numbers as arguments 0, 1 and 2.
void formatSpoken(OutputBuffer& out, const MessagePart* message, const std::string& locale, std::int64_t a,
                  std::int64_t b, std::int64_t c) {
    if (!message)
        return;
    FormatStringContext context;
    context.setLocale(locale);
    context.addArgument(ModelValue(a));
    context.addArgument(ModelValue(b));
    context.addArgument(ModelValue(c));
    formatParts(message, out, context);
}

// ---- Built-in tables ----

MemoryPool& builtinPool() {
    static MemoryPool* pool = new MemoryPool(); // lives until exit with the parts it holds
    return *pool;
}

const MessagePart* parseBuiltinMessage(const std::string& text) {
    MessageParser parser(builtinPool());
    parser.parse(text.data(), text.size());
    return parser.failed() ? nullptr : parser.root();
}

template <std::size_t N> using Table = std::unordered_map<std::string, std::array<const MessagePart*, N>>;

template <std::size_t N>
const std::array<const MessagePart*, N>& lookup(const Table<N>& table, const std::string& locale) {
    auto found = table.find(locale);
    if (found == table.end())
        found = table.find("en_US");
    return found->second;
}

struct MonthRow {
    const char* locale;
    std::array<const char*, 12> longWords;
    std::array<const char*, 12> shortWords;
};

const std::vector<MonthRow>& monthRows() {
    static const std::vector<MonthRow> rows = {
        {"en_US",
         {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"},
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
        {"es_ES",
         {"de enero", "de febrero", "de marzo", "de abril", "de mayo", "de junio", "de julio", "de agosto",
          "de septiembre", "de octubre", "de noviembre", "de diciembre"},
         {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"}},
        {"pt_PT",
         {"de janeiro", "de fevereiro", "de março", "de abril", "de maio", "de junho", "de julho",
          "de agosto", "de setembro", "de outubro", "de novembro", "de dezembro"},
         {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"}},
        {"id_ID",
         {"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli", "Agustus", "September", "Oktober",
          "November", "Desember"},
         {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des"}},
        {"de_DE",
         {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
          "November", "Dezember"},
         {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"}},
        {"ru_RU",
         {"января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября",
          "ноября", "декабря"},
         {"Янв", "Фев", "Мар", "Апр", "Мая", "Июн", "Июл", "Авг", "Сен", "Окт", "Ноя", "Дек"}},
        {"fr_FR",
         {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre",
          "novembre", "décembre"},
         {"Jan", "Fév", "Mar", "Avr", "Mai", "Jun", "Jul", "Aoû", "Sep", "Oct", "Nov", "Déc"}},
        {"it_IT",
         {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre",
          "ottobre", "novembre", "dicembre"},
         {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"}},
        {"cn_CN",
         {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"},
         {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月",
          "十二月"}},
        {"ko_KO",
         {"일월", "이월", "삼월", "사월", "오월", "유월", "칠월", "팔월", "구월", "시월", "십일월", "십이월"},
         {"일월", "이월", "삼월", "사월", "오월", "유월", "칠월", "팔월", "구월", "시월", "십일월",
          "십이월"}},
        {"th_TH",
         {"มกราคม", "กุมภาพันธ์", "มีนาคม", "เมษายน", "พฤษภาคม", "มิถุนายน", "กรกฎาคม", "สิงหาคม", "กันยายน", "ตุลาคม",
          "พฤศจิกายน", "ธันวาคม "},
         {"ม.ค.", "ก.พ.", "มีนาคม", "เมษายน", "พฤษภาคม", "มิถุนายน", "กรกฎาคม", "สิงหาคม", "กันยายน", "ตุลาคม",
          "พฤศจิกายน", "ธันวาคม"}},
        {"tr_TR",
         {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "haziran", "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım",
          "Aralık"},
         {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"}},
        {"sv_SE",
         {"januari", "februari", "mars", "april", "maj", "juni", "juli", "augusti", "september", "oktober",
          "november", "december"},
         {"Jan", "Feb", "Mar", "Apr", "Maj", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"}},
        {"vi_VN",
         {"Tháng 1", "Tháng 2", "Tháng 3", "Tháng 4", "Tháng 5", "Tháng 6", "Tháng 7", "Tháng 8", "Tháng 9",
          "Tháng 10", "Tháng 11", "Tháng 12"},
         {"Thg 1", "Thg 2", "Thg 3", "Thg 4", "Thg 5", "Thg 6", "Thg 7", "Thg 8", "Thg 9", "Thg 10", "Thg 11",
          "Thg 12"}},
        {"hi_IN",
         {"जनवरी", "फरवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्टूबर", "नवंबर", "दिसंबर"},
         {"जनवरी", "फरवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्टूबर", "नवंबर", "दिसंबर"}},
        {"hl_IN",
         {"janavari", "farwari", "march", "april", "mayi", "june", "julai", "august", "sitambar", "aktubar",
          "november", "disamber"},
         {"janavari", "farwari", "march", "april", "mayi", "june", "julai", "august", "sitambar", "aktubar",
          "november", "disamber"}},
    };
    return rows;
}

struct MonthTables {
    Table<12> longTable;
    Table<12> shortTable;
};

const MonthTables& monthTables() {
    static const MonthTables tables = [] {
        MonthTables built;
        for (const MonthRow& row : monthRows()) {
            std::array<const MessagePart*, 12> longMessages{};
            std::array<const MessagePart*, 12> shortMessages{};
            for (std::size_t i = 0; i < 12; ++i) {
                longMessages[i] =
                    parseBuiltinMessage(fmt::format("{{2,number,`02`}} {} {{0}}", row.longWords[i]));
                shortMessages[i] =
                    parseBuiltinMessage(fmt::format("{{2,number,`02`}} {}", row.shortWords[i]));
            }
            built.longTable.emplace(row.locale, longMessages);
            built.shortTable.emplace(row.locale, shortMessages);
        }
        return built;
    }();
    return tables;
}

std::string pluralUnit(int argument, const char* one, const char* other, const char* few = nullptr) {
    if (few)
        return fmt::format("{{{0}}} {{{0},plural,one {{{1}}} few {{{2}}} other {{{3}}}}}", argument, one, few,
                           other);
    return fmt::format("{{{0}}} {{{0},plural,one {{{1}}} other {{{2}}}}}", argument, one, other);
}

std::string plainUnit(int argument, const char* word) {
    return fmt::format("{{{}}} {}", argument, word);
}

// Hours, minutes, seconds, then the three joined forms.
std::array<std::string, 6> joined(const std::string& h, const std::string& m, const std::string& s) {
    return {h, m, s, h + " " + m, m + " " + s, h + " " + m + " " + s};
}

struct DurationTables {
    Table<6> longTable;
    Table<6> shortTable;
};

std::array<const MessagePart*, 6> parseAll(const std::array<std::string, 6>& texts) {
    std::array<const MessagePart*, 6> messages{};
    for (std::size_t i = 0; i < 6; ++i)
        messages[i] = parseBuiltinMessage(texts[i]);
    return messages;
}

const DurationTables& durationTables() {
    static const DurationTables tables = [] {
        DurationTables built;
        auto addLong = [&](const char* locale, const std::array<std::string, 6>& texts) {
            built.longTable.emplace(locale, parseAll(texts));
        };
        auto addShort = [&](const char* locale, const std::array<std::string, 6>& texts) {
            built.shortTable.emplace(locale, parseAll(texts));
        };
        auto regular = [](const char* h1, const char* h2, const char* m1, const char* m2, const char* s1,
                          const char* s2) {
            return joined(pluralUnit(0, h1, h2), pluralUnit(1, m1, m2), pluralUnit(2, s1, s2));
        };
        auto plain = [](const char* h, const char* m, const char* s) {
            return joined(plainUnit(0, h), plainUnit(1, m), plainUnit(2, s));
        };

        addLong("en_US", regular("hour", "hours", "minute", "minutes", "second", "seconds"));
        addShort("en_US", plain("h", "m", "s"));
        addLong("de_DE", regular("Stunde", "Stunden", "Minute", "Minuten", "Sekunde", "Sekunden"));
        addLong("fr_FR", regular("heure", "heures", "minute", "minutes", "seconde", "secondes"));
        addLong("es_ES", regular("hora", "horas", "minuto", "minutos", "segundo", "segundos"));
        addLong("it_IT", regular("ora", "ore", "minuto", "minuti", "secondo", "secondi"));
        addLong("pt_PT", regular("hora", "horas", "minuto", "minutos", "segundo", "segundos"));
        {
            auto sv = regular("timme", "timmar", "minut", "minuter", "sekund", "sekunder");
            const std::string h = pluralUnit(0, "timme", "timmar");
            const std::string m = pluralUnit(1, "minute", "minutes");
            const std::string s = pluralUnit(2, "sekund", "sekunder");
            sv[4] = m + " " + s;
            sv[5] = h + " " + m + " " + s;
            addLong("sv_SE", sv);
            addShort("sv_SE", plain("t", "m", "s"));
        }
        addLong("tr_TR", plain("saat", "dakika", "saniye"));
        addLong("id_ID", plain("jam", "menit", "detik"));
        addShort("id_ID", plain("j", "m", "d"));
        addLong("ko_KO", plain("시간", "분", "초"));
        addShort("ko_KO", plain("시간", "분", "초"));
        addLong("zh_CN", plain("小时", "分钟", "秒"));
        addShort("zh_CN", plain("小时", "分钟", "秒"));
        addLong("ru_RU",
                joined(pluralUnit(0, "час", "часов", "часа"), pluralUnit(1, "минута", "минут", "минуты"),
                       pluralUnit(2, "секунда", "секунд", "секунды")));
        addShort("ru_RU", plain("ч", "м", "с"));
        addLong("vi_VN", joined(pluralUnit(0, "giờ", "giờ", "giờ"), pluralUnit(1, "phút", "phút", "phút"),
                                pluralUnit(2, "giây", "giây", "giây")));
        addShort("vi_VN", plain("giờ", "phút", "giây"));
        addLong("hi_IN", regular("घंटा", "घंटे", "मिनट", "मिनट", "सेकंड", "सेकंड"));
        addShort("hi_IN", joined(pluralUnit(0, "घंटा", "घंटे"), plainUnit(1, "मिनट"), plainUnit(2, "सेकंड")));
        {
            auto hl = regular("ghanta", "ghanta", "minute", "minute", "sekand", "sekand");
            hl[5] = pluralUnit(0, "ghanta", "ghante") + " " + pluralUnit(1, "minute", "minute") + " " +
                    pluralUnit(2, "sekand", "sekand");
            addLong("hl_IN", hl);
            addShort("hl_IN", joined(pluralUnit(0, "ghanta", "ghanta"), plainUnit(1, "minute"),
                                     plainUnit(2, "sekand")));
        }
        return built;
    }();
    return tables;
}

} // namespace

const MonthMessages& monthNamesLong(const std::string& locale) {
    return lookup(monthTables().longTable, locale);
}
const MonthMessages& monthNamesShort(const std::string& locale) {
    return lookup(monthTables().shortTable, locale);
}
const DurationMessages& durationNamesLong(const std::string& locale) {
    return lookup(durationTables().longTable, locale);
}
const DurationMessages& durationNamesShort(const std::string& locale) {
    return lookup(durationTables().shortTable, locale);
}

std::int64_t toNanoseconds(const ModelValue& v) {
    using namespace std::chrono;
    if (v.isNumber() && !v.isDecimal())
        return saturatingMultiply(v.toInt64(0), nanosPerSecond);
    std::int64_t result = 0;
    if (durationNanos<nanoseconds>(v, result) || durationNanos<microseconds>(v, result) ||
        durationNanos<milliseconds>(v, result) || durationNanos<seconds>(v, result) ||
        durationNanos<minutes>(v, result) || durationNanos<hours>(v, result) ||
        durationNanos<duration<std::int32_t, std::ratio<60>>>(v, result) ||
        durationNanos<duration<std::int32_t, std::ratio<3600>>>(v, result))
        return result;
    if (const auto* point = v.get<time_point<system_clock, nanoseconds>>())
        return point->time_since_epoch().count();
    return 0;
}

void formatDateTime(OutputBuffer& out, std::int64_t nanoseconds, const FormatStringContext& context,
                    bool timeOfDay, ArgStyle style, const char* pattern) {
    const std::int64_t seconds = saturatingAdd(nanoseconds / nanosPerSecond, context.timeOffset());
    const std::tm fields = utcFields(seconds);
    const int year = fields.tm_year + 1900;
    const int month = fields.tm_mon + 1;
    auto it = std::back_inserter(out);
    const std::string& locale = context.locale();

    if (style == ArgStyle::Pattern) {
        formatTm(out, fields, pattern ? pattern : "");
        return;
    }
    if (!timeOfDay) {
        switch (style) {
        case ArgStyle::Short:
            formatSpoken(out, monthNamesShort(locale)[fields.tm_mon], locale, year, month, fields.tm_mday);
            break;
        case ArgStyle::Long:
            formatSpoken(out, monthNamesLong(locale)[fields.tm_mon], locale, year, month, fields.tm_mday);
            break;
        case ArgStyle::NumericShort:
            fmt::format_to(it, "{:02}.{:02}", fields.tm_mday, month);
            break;
        case ArgStyle::NumericLong:
            fmt::format_to(it, "{:02}.{:02}.{:04}", fields.tm_mday, month, year);
            break;
        default:
            formatTm(out, fields, "%x");
            break;
        }
        return;
    }
    switch (style) {
    case ArgStyle::Short:
        formatSpoken(out, durationNamesShort(locale)[3], locale, fields.tm_hour, fields.tm_min,
                     fields.tm_sec);
        break;
    case ArgStyle::Long:
        formatSpoken(out, durationNamesLong(locale)[5], locale, fields.tm_hour, fields.tm_min, fields.tm_sec);
        break;
    case ArgStyle::NumericShort:
        fmt::format_to(it, "{:02}:{:02}", fields.tm_hour, fields.tm_min);
        break;
    case ArgStyle::NumericLong:
        fmt::format_to(it, "{:02}:{:02}:{:02}", fields.tm_hour, fields.tm_min, fields.tm_sec);
        break;
    default:
        formatTm(out, fields, "%X");
        break;
    }
}

void formatDuration(OutputBuffer& out, std::int64_t nanoseconds, const std::string& locale, ArgStyle style,
                    const char* pattern) {
    const std::int64_t s = nanoseconds / nanosPerSecond;
    const std::int64_t h = s / 3600;
    const std::int64_t m = (s - h * 3600) / 60;
    const std::int64_t sec = s - (s / 60) * 60;
    auto it = std::back_inserter(out);

    switch (style) {
    case ArgStyle::Short:
    case ArgStyle::Long: {
        std::size_t which = 2;
        if (h != 0)
            which = m != 0 ? 3 : 0;
        else if (m != 0)
            which = sec != 0 ? 4 : 1;
        const DurationMessages& table =
            style == ArgStyle::Short ? durationNamesShort(locale) : durationNamesLong(locale);
        formatSpoken(out, table[which], locale, h, m, sec);
        break;
    }
    case ArgStyle::NumericShort:
        if (s < 3600)
            fmt::format_to(it, "{:02}:{:02}", s / 60, sec);
        else
            fmt::format_to(it, "{:02}:{:02}", h, m);
        break;
    case ArgStyle::NumericLong:
        if (s >= 3600)
            fmt::format_to(it, "{:02}:", h);
        fmt::format_to(it, "{:02}:{:02}.{:03}", m, sec, (nanoseconds / 1000000) % 1000);
        break;
    case ArgStyle::Pattern:
        formatTm(out, utcFields(s), pattern ? pattern : "");
        break;
    default:
        if (s >= 3600)
            fmt::format_to(it, "{:02}:", h);
        fmt::format_to(it, "{:02}:{:02}", m, sec);
        break;
    }
}

} // namespace F2::l10n::details
