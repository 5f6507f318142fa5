#pragma once

#include <cstdint>
#include <string>

struct json_tree_node;

namespace vizevod {

// Reads a series settings text (a JSON object): keys match without regard to case and a missing
// key, or a text that does not read, gives the default.
class SeriesSettings {
public:
    explicit SeriesSettings(const std::string& text);
    ~SeriesSettings();
    SeriesSettings(const SeriesSettings&) = delete;
    SeriesSettings& operator=(const SeriesSettings&) = delete;

    bool valid() const { return m_root != nullptr; }
    // The low 32 bits of the integer.
    int32_t getInt(const char* key, int32_t defaultValue) const;
    uint32_t getColor(const char* key, uint32_t defaultValue) const;
    bool getFlag(const char* key, bool defaultValue) const { return getInt(key, defaultValue ? 1 : 0) != 0; }
    double getDouble(const char* key, double defaultValue) const;
    // A width: the number as a float, raised to 1 when below.
    float getWidth(const char* key, float defaultValue = 1.0f) const;
    std::string getString(const char* key, const char* defaultValue) const;

private:
    json_tree_node* m_root = nullptr;
};

} // namespace vizevod
