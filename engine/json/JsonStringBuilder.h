#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace F2::json {

// JSON string escaping without the quotes: '"' and '\' get a backslash, bytes below 0x20 become \b, \t,
// \n, \f, \r or \u00XX (upper-case digits); every other byte, "/" and UTF-8 sequences included, stays.
std::string escapeJsonString(std::string_view text);
void appendEscapedJsonString(std::string& out, std::string_view text);
// A double quote, the escaped text, a double quote.
std::string quoteJsonString(std::string_view text);
// The shortest text that reads back to the same double, in fixed or exponent notation whichever is
// shorter: 0.1, 65432.123456, 1e-05, 12345678900, 1e+21. Prices and amounts go out as the user chose them.
std::string doubleToText(double value);
// As a standard stream writes it with precision 10 in general notation: 0.1, 1.5, 1e-05, 1.23456789e+10.
// For inspection dumps, where a computed value reads better rounded.
std::string formatDoubleForJson(double value);

// Writes JSON text by hand, keeping per nesting level the number of items written so far, so that the
// commas come by themselves. Keys given to addRaw and values given as raw text go in unchanged; every
// other key and text is escaped.
class JsonStringBuilder {
public:
    JsonStringBuilder();

    // "{" as an item of the current level (an array element or the whole text).
    JsonStringBuilder& beginObject();
    // "key":{
    JsonStringBuilder& beginObject(std::string_view key);
    // "key":[
    JsonStringBuilder& beginArray(std::string_view key);
    JsonStringBuilder& endObject();
    JsonStringBuilder& endArray();

    JsonStringBuilder& addString(std::string_view key, std::string_view text);
    JsonStringBuilder& addInt(std::string_view key, std::int32_t value);
    JsonStringBuilder& addInt64(std::string_view key, std::int64_t value);
    JsonStringBuilder& addBool(std::string_view key, bool value);
    // Decimal digits.
    JsonStringBuilder& addUInt(std::string_view key, std::uint32_t value);
    // printf "%f": six digits after the point, no exponent.
    JsonStringBuilder& addFloat(std::string_view key, float value);
    // A NUL-terminated text; null writes the empty text.
    JsonStringBuilder& addCString(std::string_view key, const char* text);
    // "name":valueText, both as given.
    JsonStringBuilder& addRaw(std::string_view name, std::string_view valueText);
    // An array element already written as JSON text.
    JsonStringBuilder& addRawValue(std::string_view valueText);

    const std::string& text() const { return m_text; }
    std::string takeText() { return std::move(m_text); }
    std::size_t depth() const { return m_counts.size() - 1; }

private:
    void separate();
    void key(std::string_view name);

    std::string m_text;
    std::vector<std::uint32_t> m_counts;
};

} // namespace F2::json
