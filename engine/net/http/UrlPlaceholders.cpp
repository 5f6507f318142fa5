#include "engine/net/http/UrlPlaceholders.h"

#include "engine/text/StringUtils.h"

#include <mutex>
#include <regex>

namespace F2::core::http {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, std::string> values{
        {"[resources_endpoint]", "https://static.zurered.com"},
        {"[web_static_endpoint]", "https://zurered.com"},
        {"[fsms_endpoint]", "https://fsms.zurered.com"},
    };
};

Table& table() {
    static Table* instance = new Table(); // read by workers until the process ends
    return *instance;
}

} // namespace

void setUrlPlaceholder(const std::string& name, const std::string& value) {
    if (name.empty())
        return;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.values[name] = value;
}

void clearUrlPlaceholders() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.values.clear();
}

std::string urlPlaceholder(const std::string& name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto found = t.values.find(name);
    return found == t.values.end() ? std::string() : found->second;
}

std::string expandUrlPlaceholders(const std::string& text) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    std::string result = text;
    for (const auto& [name, value] : t.values) {
        if (result.find(name) != std::string::npos)
            replaceAllInPlace(result, name, value);
    }
    return result;
}

} // namespace F2::core::http

namespace F2 {

std::string resolveResourceUrl(const std::string& path) {
    static const std::regex storage("^(\\/storage\\/public)");
    if (std::regex_search(path, storage)) {
        auto& t = core::http::table();
        std::lock_guard lock(t.mutex);
        return t.values["[resources_endpoint]"] + path;
    }
    return substituteEndpoints(path);
}

std::string substituteEndpoints(std::string text) {
    auto& t = core::http::table();
    std::lock_guard lock(t.mutex);
    for (const auto& [placeholder, value] : t.values) {
        const std::size_t at = text.find(placeholder);
        if (at != std::string::npos)
            text.replace(0, at + placeholder.size(), value);
    }
    return text;
}

} // namespace F2
