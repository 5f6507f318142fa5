#include "services/model/SessionState.h"

#include <map>

namespace F2 {
namespace {

std::map<std::string, json::JsonValue>& values() {
    static std::map<std::string, json::JsonValue> map;
    return map;
}

} // namespace

json::JsonValue SessionState::getValue(const std::string& key) {
    const auto found = values().find(key);
    return found == values().end() ? json::JsonValue() : found->second;
}

void SessionState::setValue(const std::string& key, json::JsonValue value) {
    values()[key] = std::move(value);
}

void SessionState::clear() {
    values().clear();
}

} // namespace F2
