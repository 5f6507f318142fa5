#include "engine/json/JsonNumberText.h"

#include "engine/json/IndicatorJsonText.h"
#include "engine/json/JsonStreamWriter.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/json/JsonText.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace F2::json {
namespace {

std::string jsonDoubleText(double value) {
    char text[kJsonDoubleCapacity];
    return std::string(text, writeJsonDouble(value, text));
}

// Every way a double reaches JSON text through a value or a stream writer.
std::vector<std::string> writtenByEachWriter(double value) {
    const ByteArray compact = serialize(JsonValue(value), false);
    const ByteArray pretty = serialize(JsonValue(value), true);
    StringOutputStream sink;
    {
        JsonStreamWriter writer(sink);
        writer.writeDouble(value);
    }
    return {std::string(compact.begin(), compact.end()), std::string(pretty.begin(), pretty.end()),
            jsonToText(JsonValue(value), false), sink.str()};
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// printf's %g text at the fewest significant digits that read back to the same double: a yardstick
// apart from the conversion under test.
std::string shortestGeneralText(double value) {
    char text[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

// Significant digits of a number text: those of the mantissa without leading or trailing zeros.
int significantDigits(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
            digits += c;
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits.empty() ? 1 : static_cast<int>(digits.size());
}

TEST(JsonNumberTextTest, ValueWritersUseTheShortestDigitsInRapidJsonLayout) {
    const std::pair<double, const char*> cases[] = {
        {65432.123456, "65432.123456"},
        {6666.447001, "6666.447001"}, // RapidJSON's own digits: 6666.4470009999999
        {68.87368077, "68.87368077"},
        {0.30000000000000004, "0.30000000000000004"},
        {31322315702267409.0, "31322315702267410.0"},
        {1.0, "1.0"},
        {100.0, "100.0"},
        {1e20, "100000000000000000000.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {-0.001234, "-0.001234"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {1e21, "1e21"},
        {1.234e33, "1.234e33"},
        {5e-324, "5e-324"},
        {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
        {DBL_MAX, "1.7976931348623157e308"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(jsonDoubleText(value), text);
        for (const std::string& written : writtenByEachWriter(value))
            EXPECT_EQ(written, text);
    }
}

TEST(JsonNumberTextTest, FieldTextIsTheShortestInEitherNotation) {
    const std::pair<double, const char*> cases[] = {
        {65432.123456, "65432.123456"},
        {6666.447001, "6666.447001"},
        {1.23456789012, "1.23456789012"},
        {0.30000000000000004, "0.30000000000000004"},
        {0.1, "0.1"},
        {-5, "-5"},
        {12345678900.0, "12345678900"},
        {1e-05, "1e-05"},
        {1e21, "1e+21"},
        {5e-324, "5e-324"},
        {DBL_MAX, "1.7976931348623157e+308"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(doubleToText(value), text);
}

// Prices with a few decimals and doubles of any bits: each text reads back to the very double written,
// with no more digits than it takes.
TEST(JsonNumberTextTest, AwkwardDoublesReadBackFromTheShortestText) {
    std::mt19937_64 random(20240611);
    std::vector<double> values = {
        5e-324, DBL_MIN, DBL_MAX, -DBL_MAX, 2.2250738585072011e-308, 9007199254740993.0};
    for (int i = 0; i < 100000; ++i) {
        values.push_back(static_cast<double>(random() % 10000000000) / 1000000.0);
        double any = 0;
        do {
            const uint64_t bits = random();
            std::memcpy(&any, &bits, sizeof any);
        } while (!std::isfinite(any));
        values.push_back(any);
    }
    size_t faults = 0;
    auto check = [&faults](double value, const std::string& text, bool shortEnough) {
        if (!sameBits(std::strtod(text.c_str(), nullptr), value)) {
            if (++faults <= 5)
                ADD_FAILURE() << text << " reads back differently";
        } else if (!shortEnough && ++faults <= 5) {
            ADD_FAILURE() << text << " is longer than " << shortestGeneralText(value);
        }
    };
    for (double value : values) {
        const std::string yardstick = shortestGeneralText(value);
        // The value writers keep their layout (1.0, 0.001234), so only their digits can be fewer.
        const std::string valueText = jsonDoubleText(value);
        check(value, valueText, significantDigits(valueText) <= significantDigits(yardstick));
        const std::string fieldText = doubleToText(value);
        check(value, fieldText, fieldText.size() <= yardstick.size());
    }
    EXPECT_EQ(faults, 0u);
}

} // namespace
} // namespace F2::json
