#include "engine/io/MVConfiguration.h"

#include "engine/base/AppContext.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace F2 {

namespace {

std::string_view trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string stripComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "//") == 0) {
            const auto end = text.find('\n', i);
            if (end == std::string_view::npos)
                break;
            i = end;
        } else if (text.compare(i, 2, "/*") == 0) {
            const auto end = text.find("*/", i + 2);
            if (end == std::string_view::npos)
                break;
            i = end + 2;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

} // namespace

bool MVConfiguration::insert(const std::string& name, const std::string& value) {
    return m_values.emplace(name, value).second;
}

void MVConfiguration::set(const std::string& name, const std::string& value) {
    m_values[name] = value;
}

bool MVConfiguration::contains(const std::string& name) const {
    return m_values.count(name) != 0;
}

std::string MVConfiguration::getString(const std::string& name, const std::string& defaultValue) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? defaultValue : it->second;
}

std::int64_t MVConfiguration::getInt(const std::string& name, std::int64_t defaultValue) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? defaultValue : toInt(it->second);
}

double MVConfiguration::getFloat(const std::string& name, double defaultValue) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? defaultValue : toFloat(it->second);
}

bool MVConfiguration::getBool(const std::string& name, bool defaultValue) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? defaultValue : toBool(it->second);
}

void MVConfiguration::readString(const std::string& name, std::string& value) const {
    const auto it = m_values.find(name);
    if (it != m_values.end())
        value = it->second;
}

void MVConfiguration::readFloat(const std::string& name, float& value) const {
    const auto it = m_values.find(name);
    if (it != m_values.end())
        value = static_cast<float>(toFloat(it->second));
}

void MVConfiguration::readBool(const std::string& name, bool& value) const {
    const auto it = m_values.find(name);
    if (it != m_values.end())
        value = toBool(it->second);
}

void MVConfiguration::parseText(std::string_view text) {
    const std::string clean = stripComments(text);
    std::string_view rest = clean;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto sep = line.find('>');
        if (sep == std::string_view::npos)
            continue;
        std::string_view value = line.substr(sep + 1);
        value = value.substr(0, value.find('>'));
        insert(std::string(trim(line.substr(0, sep))), std::string(trim(value)));
    }
}

bool MVConfiguration::load(const std::string& resourceName) {
    ResourceManager* resources = AppContext::resources();
    if (!resources)
        return false;
    const auto source = resources->open(resourceName);
    if (!source)
        return false;
    parseText(source->readAll());
    return true;
}

bool MVConfiguration::toBool(std::string_view text) {
    if (text == "true" || text == "ON" || text == "1")
        return true;
    if (text.size() >= 2 && text.front() == '!')
        return !toBool(text.substr(1));
    return false;
}

std::int64_t MVConfiguration::toInt(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : 0;
}

double MVConfiguration::toFloat(std::string_view text) {
    // Always the C locale's decimal point, whatever the process locale is.
    std::istringstream stream{std::string(trim(text))};
    stream.imbue(std::locale::classic());
    double value = 0.0;
    if (!(stream >> value))
        return 0.0;
    return value;
}

} // namespace F2
