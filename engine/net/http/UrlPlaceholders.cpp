#include "engine/net/http/UrlPlaceholders.h"

#include "engine/text/StringUtils.h"

#include <mutex>

namespace F2::core::http {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, std::string> values;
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
