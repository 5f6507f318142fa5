#include "engine/json/JsonStringBuilder.h"

#include <charconv>
#include <cstdio>
#include <locale>
#include <sstream>

namespace F2::json {

void appendEscapedJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out.reserve(out.size() + text.size());
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
}

std::string escapeJsonString(std::string_view text) {
    std::string out;
    appendEscapedJsonString(out, text);
    return out;
}

std::string quoteJsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    appendEscapedJsonString(out, text);
    out += '"';
    return out;
}

std::string doubleToText(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string formatDoubleForJson(double value) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(10);
    stream << value;
    return stream.str();
}

namespace {

template <typename I> void appendInteger(std::string& out, I value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

} // namespace

JsonStringBuilder::JsonStringBuilder()
    : m_counts(1, 0) {}

void JsonStringBuilder::separate() {
    if (m_counts.back()++ != 0)
        m_text += ',';
}

void JsonStringBuilder::key(std::string_view name) {
    separate();
    m_text += '"';
    appendEscapedJsonString(m_text, name);
    m_text += "\":";
}

JsonStringBuilder& JsonStringBuilder::beginObject() {
    separate();
    m_text += '{';
    m_counts.push_back(0);
    return *this;
}

JsonStringBuilder& JsonStringBuilder::beginObject(std::string_view name) {
    key(name);
    m_text += '{';
    m_counts.push_back(0);
    return *this;
}

JsonStringBuilder& JsonStringBuilder::beginArray(std::string_view name) {
    key(name);
    m_text += '[';
    m_counts.push_back(0);
    return *this;
}

JsonStringBuilder& JsonStringBuilder::endObject() {
    m_text += '}';
    if (m_counts.size() > 1)
        m_counts.pop_back();
    return *this;
}

JsonStringBuilder& JsonStringBuilder::endArray() {
    m_text += ']';
    if (m_counts.size() > 1)
        m_counts.pop_back();
    return *this;
}

JsonStringBuilder& JsonStringBuilder::addString(std::string_view name, std::string_view text) {
    key(name);
    m_text += '"';
    appendEscapedJsonString(m_text, text);
    m_text += '"';
    return *this;
}

JsonStringBuilder& JsonStringBuilder::addInt(std::string_view name, std::int32_t value) {
    key(name);
    appendInteger(m_text, value);
    return *this;
}

JsonStringBuilder& JsonStringBuilder::addInt64(std::string_view name, std::int64_t value) {
    key(name);
    appendInteger(m_text, value);
    return *this;
}

JsonStringBuilder& JsonStringBuilder::addBool(std::string_view name, bool value) {
    key(name);
    m_text += value ? "true" : "false";
    return *this;
}

JsonStringBuilder& JsonStringBuilder::addUInt(std::string_view name, std::uint32_t value) {
    key(name);
    m_text += std::to_string(value);
    return *this;
}

JsonStringBuilder& JsonStringBuilder::addFloat(std::string_view name, float value) {
    key(name);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    m_text += buffer;
    return *this;
}

JsonStringBuilder& JsonStringBuilder::addCString(std::string_view name, const char* text) {
    return addString(name, text ? std::string_view(text) : std::string_view());
}

JsonStringBuilder& JsonStringBuilder::addRaw(std::string_view name, std::string_view valueText) {
    separate();
    m_text += '"';
    m_text += name;
    m_text += "\":";
    m_text += valueText;
    return *this;
}

JsonStringBuilder& JsonStringBuilder::addRawValue(std::string_view valueText) {
    separate();
    m_text += valueText;
    return *this;
}

} // namespace F2::json
