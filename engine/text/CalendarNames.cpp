#include "engine/text/CalendarNames.h"

#include <initializer_list>

namespace F2 {
namespace {

template <std::size_t N> std::array<UString, N> row(std::initializer_list<const char*> names) {
    std::array<UString, N> result;
    std::size_t i = 0;
    for (const char* name : names) {
        if (i < N) {
            result[i++] = UString::fromUtf8(name);
        }
    }
    return result;
}

MonthNameRow months(std::initializer_list<const char*> names) {
    return row<12>(names);
}

WeekdayRow weekdays(std::initializer_list<const char*> names) {
    return row<7>(names);
}

const MonthNameRow& chineseMonths() {
    static const MonthNameRow names = months(
        {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"});
    return names;
}

const MonthNameRow& koreanMonths() {
    static const MonthNameRow names = months(
        {"일월", "이월", "삼월", "사월", "오월", "유월", "칠월", "팔월", "구월", "시월", "십일월", "십이월"});
    return names;
}

} // namespace

const std::vector<std::pair<std::string, MonthNameRow>>& monthNamesByLanguage() {
    static const std::vector<std::pair<std::string, MonthNameRow>> table = {
        {"en", months({"January", "February", "March", "April", "May", "June", "July", "August", "September",
                       "October", "November", "December"})},
        {"ru", months({"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь",
                       "Октябрь", "Ноябрь", "Декабрь"})},
        {"es", months({"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
                       "octubre", "noviembre", "diciembre"})},
        {"se", months({"Januari", "Februari", "Mars", "April", "Maj", "Juni", "Juli", "Augusti", "September",
                       "Oktober", "November", "December"})},
        {"pl", months({"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec", "Sierpień",
                       "Wrzesień", "Październik", "Listopad", "Grudzień"})},
        {"de", months({"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                       "Oktober", "November", "Dezember"})},
        {"nl", months({"Januari", "Februari", "Maart", "April", "Mei", "Juni", "Juli", "Augustus",
                       "September", "Oktober", "November", "December"})},
        {"fr", months({"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre",
                       "Octobre", "Novembre", "Décembre"})},
        {"it", months({"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto",
                       "settembre", "ottobre", "novembre", "dicembre"})},
        {"id", months({"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli", "Agustus", "September",
                       "Oktober", "November", "Desember"})},
        {"cn", chineseMonths()},
        {"kr", koreanMonths()},
        {"pt", months({"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto",
                       "Setembro", "Outubro", "Novembro", "Dezembro"})},
        {"no", months({"Januar", "Februar", "Mars", "April", "Mai", "Juni", "Juli", "August", "September",
                       "Oktober", "November", "Desember"})},
        {"tr", months({"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül",
                       "Ekim", "Kasım", "Aralık"})},
    };
    return table;
}

const std::vector<std::pair<std::string, MonthNameRow>>& shortMonthNamesByLanguage() {
    static const std::vector<std::pair<std::string, MonthNameRow>> table = {
        {"en", months({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})},
        {"ru", months({"Янв", "Фев", "Мар", "Апр", "Май", "Июн", "Июл", "Авг", "Сен", "Окт", "Ноя", "Дек"})},
        {"es", months({"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"})},
        {"se", months({"Jan", "Feb", "Mar", "Apr", "Maj", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"})},
        {"pl", months({"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze", "Lip", "Sie", "Wrz", "Paź", "Lis", "Gru"})},
        {"de", months({"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"})},
        {"nl", months({"Jan", "Feb", "Mrt", "Apr", "Mei", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"})},
        {"fr",
         months({"Jan", "Fev", "Mar", "Avr", "Mai", "Juin", "Juil", "Aout", "Sept", "Oct", "Nov", "Dec"})},
        {"it", months({"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"})},
        {"id", months({"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des"})},
        {"cn", chineseMonths()},
        {"kr", koreanMonths()},
        {"pt", months({"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"})},
        {"no", months({"Jan", "Feb", "Mar", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Des"})},
        {"tr", months({"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"})},
    };
    return table;
}

const std::vector<std::pair<std::string, WeekdayRow>>& weekdayAbbreviationsByLanguage() {
    static const std::vector<std::pair<std::string, WeekdayRow>> table = {
        {"en", weekdays({"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"})},
        {"ru", weekdays({"ВС", "ПН", "ВТ", "СР", "ЧТ", "ПТ", "СБ"})},
        {"es", weekdays({"DOM", "LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB"})},
        {"se", weekdays({"SÖN", "MÅN", "TIS", "ONS", "TORS", "FRE", "LÖR"})},
        {"pl", weekdays({"NIE", "PON", "WT", "ŚR", "CZW", "PT", "SOB"})},
        {"de", weekdays({"SON", "MON", "DIE", "MIT", "DON", "FRE", "SAM"})},
        {"nl", weekdays({"ZO", "MA", "DI", "WO", "DO", "VR", "ZA"})},
        {"fr", weekdays({"DIM", "LUN", "MAR", "MER", "JEU", "VEN", "SAM"})},
        {"it", weekdays({"DO", "LUN", "MAR", "MER", "GIO", "VEN", "SAB"})},
        {"id", weekdays({"Min", "Sen", "Sel", "Rab", "Kam", "Jum", "Sab"})},
        {"cn", weekdays({"周日", "周一", "周二", "周三", "周四", "周五", "周六"})},
        {"kr", weekdays({"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"})},
    };
    return table;
}

const std::unordered_map<std::int32_t, std::string>& weekdayKeyMap() {
    static const std::unordered_map<std::int32_t, std::string> keys = {
        {1, "desktop.platform.week_mon"}, {2, "desktop.platform.week_tue"}, {3, "desktop.platform.week_wed"},
        {4, "desktop.platform.week_thu"}, {5, "desktop.platform.week_fri"}, {6, "desktop.platform.week_sat"},
        {7, "desktop.platform.week_sun"},
    };
    return keys;
}

const std::unordered_map<std::int32_t, std::string>& weekdayShortKeyMap() {
    static const std::unordered_map<std::int32_t, std::string> keys = {
        {1, "desktop.platform.week_short_mon"}, {2, "desktop.platform.week_short_tue"},
        {3, "desktop.platform.week_short_wed"}, {4, "desktop.platform.week_short_thu"},
        {5, "desktop.platform.week_short_fri"}, {6, "desktop.platform.week_short_sat"},
        {7, "desktop.platform.week_short_sun"},
    };
    return keys;
}

} // namespace F2
