// The message engine beside ICU's MessageFormat on the same messages and arguments, and money texts
// beside ICU's currency formatter. Both sides end with a UTF-8 std::string, as the program uses it.
#include "engine/base/ProcessValues.h"
#include "engine/text/FormatString.h"
#include "engine/text/FormatStringContext.h"
#include "engine/text/MessageStyles.h"

#include <benchmark/benchmark.h>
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

struct IcuArguments {
    std::vector<icu::UnicodeString> names;
    std::vector<icu::Formattable> values;
};

IcuArguments icuArguments(Kind kind, int count) {
    IcuArguments a;
    switch (kind) {
    case Kind::Plain:
        break;
    case Kind::One:
        a.names = {"name"};
        a.values = {icu::Formattable(icu::UnicodeString::fromUTF8("Alexandra"))};
        break;
    case Kind::Plural:
        a.names = {"count", "user", "asset"};
        a.values = {icu::Formattable(count), icu::Formattable(icu::UnicodeString::fromUTF8("Alexandra")),
                    icu::Formattable(icu::UnicodeString::fromUTF8("EUR/USD"))};
        break;
    case Kind::Nested:
        a.names = {"gender", "count"};
        a.values = {icu::Formattable(icu::UnicodeString::fromUTF8(count % 2 ? "female" : "male")),
                    icu::Formattable(count)};
        break;
    }
    return a;
}

std::string icuFormat(const icu::MessageFormat& format, Kind kind, int count) {
    const IcuArguments a = icuArguments(kind, count);
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    format.format(a.names.data(), a.values.data(), static_cast<int32_t>(a.values.size()), out, status);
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
    int count = 0;
    for (auto _ : state) {
        std::string text = icuFormat(format, kind, ++count & 3);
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
    int count = 0;
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::MessageFormat format(icu::UnicodeString::fromUTF8(messageOf(kind)), icu::Locale("en_US"),
                                        status);
        std::string text = icuFormat(format, kind, ++count & 3);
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

void BM_OursMoney1000(benchmark::State& state) {
    const std::vector<double> values = amounts();
    for (auto _ : state) {
        for (const double value : values) {
            F2::l10n::details::OutputBuffer out;
            F2::l10n::details::formatMoney(out, value, "USD", F2::l10n::details::ArgStyle::Long, nullptr);
            std::string text(out.data(), out.size());
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OursMoney1000);

void BM_IcuMoney1000(benchmark::State& state) {
    const std::vector<double> values = amounts();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createCurrencyInstance(icu::Locale("en_US"), status));
    if (U_FAILURE(status) || !format) {
        state.SkipWithError("ICU has no currency formatter");
        return;
    }
    for (auto _ : state) {
        for (const double value : values) {
            icu::UnicodeString out;
            format->format(value, out);
            std::string text;
            out.toUTF8String(text);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_IcuMoney1000);

} // namespace
