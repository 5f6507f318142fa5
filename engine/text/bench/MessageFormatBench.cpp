// The message engine beside ICU's MessageFormat on the same messages and arguments, and money texts
// beside ICU's currency formatter with equal texts. Both sides end with a UTF-8 std::string, as the program
// uses it.
#include "engine/base/ProcessValues.h"
#include "engine/text/FormatString.h"
#include "engine/text/FormatStringContext.h"
#include "engine/text/MessageStyles.h"

#include <benchmark/benchmark.h>
#include <locale>
#include <memory>
#include <string>
#include <unicode/locid.h>
#include <unicode/msgfmt.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>
#include <vector>

namespace {

using F2::l10n::FormatString;
using F2::l10n::FormatStringContext;

constexpr const char* plainText = "Your position was closed at the take-profit level";
constexpr const char* oneArgument = "Welcome back, {name}!";
constexpr const char* pluralThree = "{count,plural,one {{user} bought {count} share of {asset}} other "
                                    "{{user} bought {count} shares of {asset}}}";
constexpr const char* nestedSelectPlural =
    "{gender,select,female {{count,plural,one {She has {count} open deal} other {She has {count} open "
    "deals}}} "
    "other {{count,plural,one {They have {count} open deal} other {They have {count} open deals}}}}";

enum class Kind { Plain, One, Plural, Nested };

const char* messageOf(Kind kind) {
    switch (kind) {
    case Kind::Plain:
        return plainText;
    case Kind::One:
        return oneArgument;
    case Kind::Plural:
        return pluralThree;
    case Kind::Nested:
        return nestedSelectPlural;
    }
    return plainText;
}

// The same argument values for both engines; the count alternates so both plural branches run.
void fillOurs(FormatStringContext& context, Kind kind, int count) {
    switch (kind) {
    case Kind::Plain:
        break;
    case Kind::One:
        context.setArgument("name", std::string("Alexandra"));
        break;
    case Kind::Plural:
        context.setArgument("count", count);
        context.setArgument("user", std::string("Alexandra"));
        context.setArgument("asset", std::string("EUR/USD"));
        break;
    case Kind::Nested:
        context.setArgument("gender", std::string(count % 2 ? "female" : "male"));
        context.setArgument("count", count);
        break;
    }
}

// Argument names are built once, as ours are literals; values each time, as ours are.
std::vector<icu::UnicodeString> icuNames(Kind kind) {
    switch (kind) {
    case Kind::Plain:
        return {};
    case Kind::One:
        return {"name"};
    case Kind::Plural:
        return {"count", "user", "asset"};
    case Kind::Nested:
        return {"gender", "count"};
    }
    return {};
}

std::vector<icu::Formattable> icuValues(Kind kind, int count) {
    switch (kind) {
    case Kind::Plain:
        return {};
    case Kind::One:
        return {icu::Formattable(icu::UnicodeString::fromUTF8("Alexandra"))};
    case Kind::Plural:
        return {icu::Formattable(count), icu::Formattable(icu::UnicodeString::fromUTF8("Alexandra")),
                icu::Formattable(icu::UnicodeString::fromUTF8("EUR/USD"))};
    case Kind::Nested:
        return {icu::Formattable(icu::UnicodeString::fromUTF8(count % 2 ? "female" : "male")),
                icu::Formattable(count)};
    }
    return {};
}

std::string icuFormat(const icu::MessageFormat& format, const std::vector<icu::UnicodeString>& names,
                      Kind kind, int count) {
    const std::vector<icu::Formattable> values = icuValues(kind, count);
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    format.format(names.data(), values.data(), static_cast<int32_t>(values.size()), out, status);
    std::string text;
    out.toUTF8String(text);
    return text;
}

void setLocale() {
    F2::currentLocaleName() = "en_US";
}

// Parsed once, formatted many times.
void BM_OursFormat(benchmark::State& state, Kind kind) {
    setLocale();
    const FormatString message(messageOf(kind));
    int count = 0;
    for (auto _ : state) {
        FormatStringContext context;
        fillOurs(context, kind, ++count & 3);
        std::string text = message.format(context);
        benchmark::DoNotOptimize(text);
    }
}

void BM_IcuFormat(benchmark::State& state, Kind kind) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::MessageFormat format(icu::UnicodeString::fromUTF8(messageOf(kind)), icu::Locale("en_US"),
                                    status);
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU refused the message");
        return;
    }
    const std::vector<icu::UnicodeString> names = icuNames(kind);
    int count = 0;
    for (auto _ : state) {
        std::string text = icuFormat(format, names, kind, ++count & 3);
        benchmark::DoNotOptimize(text);
    }
}

// Parse and format each time.
void BM_OursParseFormat(benchmark::State& state, Kind kind) {
    setLocale();
    int count = 0;
    for (auto _ : state) {
        const FormatString message(messageOf(kind));
        FormatStringContext context;
        fillOurs(context, kind, ++count & 3);
        std::string text = message.format(context);
        benchmark::DoNotOptimize(text);
    }
}

void BM_IcuParseFormat(benchmark::State& state, Kind kind) {
    const std::vector<icu::UnicodeString> names = icuNames(kind);
    int count = 0;
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::MessageFormat format(icu::UnicodeString::fromUTF8(messageOf(kind)), icu::Locale("en_US"),
                                        status);
        std::string text = icuFormat(format, names, kind, ++count & 3);
        benchmark::DoNotOptimize(text);
    }
}

#define ZR_MESSAGE_BENCH(kind)                                                                               \
    BENCHMARK_CAPTURE(BM_OursFormat, kind, Kind::kind);                                                      \
    BENCHMARK_CAPTURE(BM_IcuFormat, kind, Kind::kind);                                                       \
    BENCHMARK_CAPTURE(BM_OursParseFormat, kind, Kind::kind);                                                 \
    BENCHMARK_CAPTURE(BM_IcuParseFormat, kind, Kind::kind);
ZR_MESSAGE_BENCH(Plain)
ZR_MESSAGE_BENCH(One)
ZR_MESSAGE_BENCH(Plural)
ZR_MESSAGE_BENCH(Nested)

std::vector<double> amounts() {
    std::vector<double> values;
    values.reserve(1000);
    double x = 0.37;
    for (int i = 0; i < 1000; ++i) {
        x = x * 7.31 + 13.7;
        if (x > 5e6)
            x /= 997.0;
        values.push_back(i % 5 == 0 ? -x : x);
    }
    return values;
}

// Our grouped money style groups with the process locale's separator, which the program leaves at
// "C" (no grouping); ICU's en_US currency formatter groups with ",". Ours runs under a locale that
// groups as en_US does, so that both sides write the same texts.
struct EnglishGrouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

class GroupingLocale {
public:
    GroupingLocale()
        : m_saved(std::locale::global(std::locale(std::locale::classic(), new EnglishGrouping))) {}
    ~GroupingLocale() { std::locale::global(m_saved); }
    GroupingLocale(const GroupingLocale&) = delete;
    GroupingLocale& operator=(const GroupingLocale&) = delete;

private:
    std::locale m_saved;
};

std::string oursMoney(double value) {
    F2::l10n::details::OutputBuffer out;
    F2::l10n::details::formatMoney(out, value, "USD", F2::l10n::details::ArgStyle::Long, nullptr);
    return std::string(out.data(), out.size());
}

std::unique_ptr<icu::NumberFormat> icuMoneyFormat() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createCurrencyInstance(icu::Locale("en_US"), status));
    return U_FAILURE(status) ? nullptr : std::move(format);
}

std::string icuMoney(const icu::NumberFormat& format, double value) {
    icu::UnicodeString out;
    format.format(value, out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

// Empty when both sides write the same text for every amount; otherwise the first difference.
const std::string& moneyMismatch() {
    static const std::string mismatch = [] {
        const std::unique_ptr<icu::NumberFormat> format = icuMoneyFormat();
        if (!format)
            return std::string("ICU has no currency formatter");
        const GroupingLocale grouping;
        for (const double value : amounts()) {
            const std::string ours = oursMoney(value);
            const std::string icu = icuMoney(*format, value);
            if (ours != icu)
                return "ours " + ours + " but ICU " + icu;
        }
        return std::string();
    }();
    return mismatch;
}

void BM_OursMoney1000(benchmark::State& state) {
    if (!moneyMismatch().empty()) {
        state.SkipWithError(moneyMismatch().c_str());
        return;
    }
    const std::vector<double> values = amounts();
    const GroupingLocale grouping;
    for (auto _ : state) {
        for (const double value : values) {
            std::string text = oursMoney(value);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OursMoney1000);

void BM_IcuMoney1000(benchmark::State& state) {
    if (!moneyMismatch().empty()) {
        state.SkipWithError(moneyMismatch().c_str());
        return;
    }
    const std::vector<double> values = amounts();
    const std::unique_ptr<icu::NumberFormat> format = icuMoneyFormat();
    for (auto _ : state) {
        for (const double value : values) {
            std::string text = icuMoney(*format, value);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_IcuMoney1000);

} // namespace
