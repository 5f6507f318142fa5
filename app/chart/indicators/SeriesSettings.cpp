#include "app/chart/indicators/SeriesSettings.h"

#include "engine/json/JsonTree.h"

#include <algorithm>

namespace vizevod {

SeriesSettings::SeriesSettings(const std::string& text)
    : m_root(json_tree_parse(text.c_str())) {}

SeriesSettings::~SeriesSettings() {
    json_tree_free(m_root);
}

int32_t SeriesSettings::getInt(const char* key, int32_t defaultValue) const {
    return static_cast<int32_t>(static_cast<uint32_t>(json_tree_get_int(m_root, key, defaultValue)));
}

uint32_t SeriesSettings::getColor(const char* key, uint32_t defaultValue) const {
    return static_cast<uint32_t>(json_tree_get_int(m_root, key, defaultValue));
}

double SeriesSettings::getDouble(const char* key, double defaultValue) const {
    return json_tree_get_number(m_root, key, defaultValue);
}

float SeriesSettings::getWidth(const char* key, float defaultValue) const {
    return std::max(1.0f, static_cast<float>(getDouble(key, defaultValue)));
}

std::string SeriesSettings::getString(const char* key, const char* defaultValue) const {
    const char* value = json_tree_get_string(m_root, key, defaultValue);
    return value ? value : "";
}

} // namespace vizevod
