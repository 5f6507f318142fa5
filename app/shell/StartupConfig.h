#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace F2 {

class AppCore;

// "cfg.dat" of the data folder as read once at start-up: the entry takes the stored user id from it
// before the window opens, the application its interface language and locale.
class StartupConfig {
public:
    static constexpr const char* fileName = "cfg.dat";

    // A missing, empty or damaged file gives an empty config.
    static StartupConfig read(const AppCore& core);
    static StartupConfig parse(std::string_view text);

    // The member `key` when it is an integer (or a string); 0 (or empty) when missing or of another type.
    std::int64_t intValue(const std::string& key) const;
    std::string stringValue(const std::string& key) const;

private:
    std::map<std::string, std::int64_t> m_integers;
    std::map<std::string, std::string> m_strings;
};

} // namespace F2
