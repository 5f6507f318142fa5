#include "engine/text/CurrencyTable.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace F2 {
namespace {

struct FiatRow {
    const char* code;
    const char* symbol;
    std::int32_t numericCode;
};

// GBX is the penny of GBP and carries its numeric code.
constexpr FiatRow kFiat[] = {
    {"AED", " AED", 784},  {"AFN", "Af ", 971},   {"ALL", "L ", 8},      {"AMD", "֏", 51},
    {"ANG", "NAƒ ", 532},  {"AOA", "Kz ", 973},   {"ARS", " ARS", 32},   {"AUD", "A$", 36},
    {"AWG", "Afl. ", 533}, {"AZN", "₼", 944},   {"BAM", "KM ", 977},   {"BBD", "Bds$", 52},
    {"BDT", "৳", 50},      {"BGN", " лв", 975},   {"BHD", "BD ", 48},    {"BIF", "FBu ", 108},
    {"BMD", "BD$", 60},    {"BND", "B$", 96},     {"BOB", "Bs ", 68},    {"BRL", "R$", 986},
    {"BSD", "B$", 44},     {"BTN", "Nu. ", 64},   {"BWP", "P ", 72},     {"BYN", "р. ", 933},
    {"BZD", "BZ$", 84},    {"CAD", "CA$", 124},   {"CDF", "FC ", 976},   {"CHF", "CHF ", 756},
    {"CLP", " CLP", 152},  {"CNY", "¥", 156},     {"COP", "CO$ ", 170},  {"CRC", "₡", 188},
    {"CUC", "$", 931},     {"CUP", "$MN", 192},   {"CVE", "Esc ", 132},  {"CZK", "Kč", 203},
    {"DJF", "Fdj ", 262},  {"DKK", "kr ", 208},   {"DOP", "RD$", 214},   {"DZD", "DA ", 12},
    {"EGP", "E£", 818},    {"ERN", "Nkf ", 232},  {"ETB", "Br ", 230},   {"EUR", "€", 978},
    {"FJD", "FJ$", 242},   {"FKP", "£", 238},     {"GBP", "£", 826},     {"GBX", "p", 826},
    {"GEL", "₾", 981},   {"GHS", "GH¢ ", 936},  {"GIP", "£", 292},     {"GMD", "D ", 270},
    {"GNF", "FG ", 324},   {"GTQ", "Q ", 320},    {"GYD", "GY$", 328},   {"HKD", "HK$", 344},
    {"HNL", "L ", 340},    {"HRK", "kn ", 191},   {"HTG", "G ", 332},    {"HUF", "Ft ", 348},
    {"IDR", "Rp ", 360},   {"ILS", "₪", 376},     {"INR", "₹", 356},     {"IQD", " IQD", 368},
    {"IRR", "﷼", 364},     {"ISK", "kr ", 352},   {"JMD", "J$", 388},    {"JOD", " JOD", 400},
    {"JPY", "¥", 392},     {"KES", "KSh ", 404},  {"KGS", " сом", 417},  {"KHR", "៛", 116},
    {"KMF", "CF ", 174},   {"KPW", "₩", 408},     {"KRW", "₩", 410},     {"KWD", "KD ", 414},
    {"KYD", "CI$", 136},   {"KZT", "₸", 398},     {"LAK", "₭", 418},     {"LBP", "L£ ", 422},
    {"LKR", "Rs ", 144},   {"LRD", "L$", 430},    {"LSL", "L ", 426},    {"LYD", "LD ", 434},
    {"MAD", "DH ", 504},   {"MDL", "L ", 498},    {"MGA", "Ar ", 969},   {"MKD", " ден", 807},
    {"MMK", "K ", 104},    {"MNT", "₮", 496},     {"MOP", "MOP$ ", 446}, {"MRU", "UM ", 929},
    {"MUR", "Rs ", 480},   {"MVR", "Rf ", 462},   {"MWK", "K ", 454},    {"MXN", "Mex$", 484},
    {"MYR", "RM ", 458},   {"MZN", "MT ", 943},   {"NAD", "N$", 516},    {"NGN", "₦", 566},
    {"NIO", "C$", 558},    {"NOK", "kr ", 578},   {"NPR", "Rs ", 524},   {"NZD", "NZ$", 554},
    {"OMR", "R.O. ", 512}, {"PAB", "B/. ", 590},  {"PEN", "S/ ", 604},   {"PGK", "K ", 598},
    {"PHP", "₱", 608},     {"PKR", "Rs ", 586},   {"PLN", "zł ", 985},   {"PYG", "₲", 600},
    {"QAR", "QR ", 634},   {"RON", "L ", 946},    {"RSD", " дин", 941},  {"RUB", " ₽", 643},
    {"RWF", "FRW ", 646},  {"SAR", " SAR", 682},  {"SBD", "SI$", 90},    {"SCR", "SR ", 690},
    {"SDG", " SDG", 938},  {"SEK", "kr ", 752},   {"SGD", "S$", 702},    {"SHP", "£", 654},
    {"SLL", "Le ", 694},   {"SOS", "Sh. ", 706},  {"SRD", " SRD", 968},  {"SSP", "£", 728},
    {"STN", "Db ", 930},   {"SVC", "₡", 222},     {"SYP", "£", 760},     {"SZL", "L ", 748},
    {"THB", "฿", 764},     {"TJS", "SM ", 972},   {"TMT", "T ", 934},    {"TND", "DT ", 788},
    {"TOP", "T$", 776},    {"TRY", "₺", 949},     {"TTD", "TT$", 780},   {"TWD", "NT$ ", 901},
    {"TZS", "TSh ", 834},  {"UAH", "₴", 980},     {"UGX", "UGX ", 800},  {"USD", "$", 840},
    {"UYU", "$U", 858},    {"UZS", " so’m", 860}, {"VES", "Bs. ", 928},  {"VND", "₫", 704},
    {"VUV", "VT ", 548},   {"WST", "WS$ ", 882},  {"XAF", " FCFA", 950}, {"XCD", "EC$", 951},
    {"XOF", " CFA", 952},  {"XPF", "F ", 953},    {"YER", " YER", 886},  {"ZAR", "R ", 710},
    {"ZMW", "K ", 967},    {"ZWL", " ZWL", 932},
};

constexpr const char* kFiatNoDecimals[] = {"BIF", "CLP", "DJF", "GNF", "ISK", "JPY", "KMF", "KRW", "PYG",
                                           "RWF", "UGX", "VND", "VUV", "WST", "XAF", "XOF", "XPF"};
constexpr const char* kFiatOneDecimal[] = {"MGA", "MRU"};
constexpr const char* kFiatThreeDecimals[] = {"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"};
// Note PHP: after the number, with no blank.
constexpr const char* kFiatSymbolAfter[] = {"AED", "ARS", "BGN", "CLP", "IQD", "JOD", "KGS",
                                            "MKD", "PHP", "RSD", "RUB", "SAR", "SDG", "SRD",
                                            "UZS", "XAF", "XOF", "YER", "ZWL"};

constexpr const char* kCrypto[] = {
    "ADA",  "AION",  "ARDR",  "ARK",   "BCH",   "BCN",  "BNT",  "BTC",  "BTM",  "BTS",  "CNX",   "DAI",
    "DASH", "DCN",   "DCR",   "DEX",   "DGB",   "DOGE", "ELA",  "EOS",  "ETH",  "ETN",  "ETP",   "EURS",
    "FCT",  "GNT",   "GXS",   "HC",    "HOT",   "ICX",  "IOST", "KMD",  "LINK", "LKY",  "LRC",   "LSK",
    "LTC",  "MAID",  "MANA",  "MGO",   "MIOTA", "MITH", "MKR",  "MOAC", "MONA", "NANO", "NEO",   "NEXO",
    "ODE",  "OMG",   "ONT",   "PAY",   "POLY",  "PPT",  "QASH", "QKC",  "QTUM", "RDD",  "REP",   "RVN",
    "SNT",  "STEEM", "STRAT", "THETA", "TRX",   "TUSD", "USDT", "UST",  "VET",  "WAN",  "WAVES", "WAX",
    "WTC",  "XEM",   "XIN",   "XLM",   "XMR",   "XRP",  "XTZ",  "XVG",  "ZEC",  "ZIL",  "ZRX",
};

// Symbols shared by several currencies resolve to these first.
constexpr const char* kPreferredForSymbol[] = {"USD", "EUR", "GBP", "JPY", "KRW", "SEK"};

bool listed(std::string_view code, std::initializer_list<const char*> codes) {
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

template <std::size_t N> bool listed(std::string_view code, const char* const (&codes)[N]) {
    return std::any_of(std::begin(codes), std::end(codes), [&](const char* c) { return code == c; });
}

struct Table {
    std::unordered_map<std::string, CurrencyInfo> byCode;
    // Codes in search order for the symbol lookups.
    std::vector<std::string> searchOrder;
    // The entries of byCode in search order.
    std::vector<const std::pair<const std::string, CurrencyInfo>*> searchEntries;

    void add(std::string code, CurrencyInfo info) {
        searchOrder.push_back(code);
        byCode.emplace(std::move(code), std::move(info));
    }
};

Table buildTable() {
    Table table;
    for (const FiatRow& row : kFiat) {
        CurrencyInfo info;
        info.symbol = row.symbol;
        info.numericCode = row.numericCode;
        info.decimals = listed(row.code, kFiatNoDecimals)      ? 0
                        : listed(row.code, kFiatOneDecimal)    ? 1
                        : listed(row.code, kFiatThreeDecimals) ? 3
                        : std::string_view(row.code) == "GBX"  ? 6
                                                               : 2;
        info.symbolFirst = !listed(row.code, kFiatSymbolAfter);
        table.add(row.code, std::move(info));
    }
    for (const char* code : kCrypto) {
        const std::string_view c = code;
        CurrencyInfo info;
        info.numericCode = 0;
        info.symbolFirst = false;
        info.symbol = " " + std::string(c);
        if (c == "BTC") {
            info.symbol = "₿";
        } else if (c == "DOGE") {
            info.symbol = "Ð";
        } else if (c == "LTC") {
            info.symbol = "Ł";
        } else if (c == "UST") {
            info.symbol = " ₮";
        }
        info.symbolFirst = c == "BTC" || c == "DOGE" || c == "LTC";
        info.decimals = listed(c, {"BCH", "BTC", "DASH", "LTC", "XLM", "XRP", "ZEC"}) ? 8
                        : c == "XMR"                                                  ? 12
                        : c == "ETH"                                                  ? 18
                                                                                      : 6;
        table.add(code, std::move(info));
    }
    table.add("◎", CurrencyInfo{"◎", 0, 2, true});

    std::vector<std::string> order(std::begin(kPreferredForSymbol), std::end(kPreferredForSymbol));
    for (const std::string& code : table.searchOrder) {
        if (!listed(code, kPreferredForSymbol)) {
            order.push_back(code);
        }
    }
    table.searchOrder = std::move(order);
    for (const std::string& code : table.searchOrder) {
        table.searchEntries.push_back(&*table.byCode.find(code));
    }
    return table;
}

const std::string kEmpty;
const CurrencyInfo kDefaultInfo{};

// Built on first use so that formatters running in other static initialisers find it ready.
const Table& table() {
    static const Table instance = buildTable();
    return instance;
}

// The symbol equals the text, or the text with one blank before or after it.
bool symbolMatches(std::string_view symbol, std::string_view text) {
    if (symbol.size() == text.size()) {
        return symbol == text;
    }
    return symbol.size() == text.size() + 1 &&
           ((symbol.front() == ' ' && symbol.substr(1) == text) ||
            (symbol.back() == ' ' && symbol.substr(0, text.size()) == text));
}

const std::string* findCodeBySymbol(std::string_view text) {
    for (const auto* entry : table().searchEntries) {
        if (symbolMatches(entry->second.symbol, text)) {
            return &entry->first;
        }
    }
    return nullptr;
}

} // namespace

namespace l10n::details {

const CurrencyInfo& defaultCurrencyInfo() {
    return kDefaultInfo;
}

const CurrencyInfo& currencyInfo(std::string_view code) {
    auto it = table().byCode.find(std::string(code));
    return it == table().byCode.end() ? kDefaultInfo : it->second;
}

const std::string& currencyCodeBySymbol(std::string_view text) {
    const std::string* code = findCodeBySymbol(text);
    return code ? *code : kEmpty;
}

const CurrencyInfo& currencyInfoBySymbol(std::string_view text) {
    const std::string* code = findCodeBySymbol(text);
    return code ? table().byCode.at(*code) : kDefaultInfo;
}

std::size_t currencyCount() {
    return table().byCode.size();
}

} // namespace l10n::details

const std::string& currencySymbol(std::string_view code) {
    return l10n::details::currencyInfo(code).symbol;
}

std::string attachCurrencySymbol(const std::string& text, std::string_view code) {
    const std::string& symbol = currencySymbol(code);
    if (symbol.empty()) {
        return text;
    }
    return code == "CHF" ? text + symbol : symbol + text;
}

std::string placeCurrencySymbol(const std::string& text, const std::string& currency) {
    const std::string& bySymbol = l10n::details::currencyCodeBySymbol(currency);
    const std::string& code = bySymbol.empty() ? currency : bySymbol;
    return l10n::details::currencyInfo(code).symbolFirst ? currency + text : text + currency;
}

bool isCryptoCurrency(std::string_view code) {
    const CurrencyInfo& info = l10n::details::currencyInfo(code);
    return !info.symbol.empty() && info.numericCode == 0;
}

bool isFiatCurrency(std::string_view code) {
    const CurrencyInfo& info = l10n::details::currencyInfo(code);
    return !info.symbol.empty() && info.numericCode > 0;
}

bool isFiatCurrencyText(std::string_view text) {
    const std::string& code = l10n::details::currencyCodeBySymbol(text);
    return isFiatCurrency(code.empty() ? text : std::string_view(code));
}

std::string stripUsdQuote(const std::string& assetCode, int instrumentType) {
    constexpr int kCryptoType = 10;
    if (instrumentType == kCryptoType && assetCode.size() > 3 && assetCode.ends_with("USD")) {
        return assetCode.substr(0, assetCode.size() - 3);
    }
    return assetCode;
}

} // namespace F2
