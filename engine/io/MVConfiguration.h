#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace F2 {

// A map of option names to texts: the command line's switches, or the "key > value" lines of a
// configuration file. The first occurrence of a name wins in both.
class MVConfiguration {
public:
    // Stores the value unless the name is already present; answers whether it was stored.
    bool insert(const std::string& name, const std::string& value);
    // Stores the value, replacing any earlier one.
    void set(const std::string& name, const std::string& value);
    bool contains(const std::string& name) const;
    bool empty() const { return m_values.empty(); }
    std::size_t size() const { return m_values.size(); }
    const std::map<std::string, std::string>& values() const { return m_values; }

    std::string getString(const std::string& name, const std::string& defaultValue = {}) const;
    // Decimal; 0 for a text that is not a number.
    std::int64_t getInt(const std::string& name, std::int64_t defaultValue = 0) const;
    double getFloat(const std::string& name, double defaultValue = 0.0) const;
    bool getBool(const std::string& name, bool defaultValue = false) const;

    // Typed reads that leave the variable unchanged when the name is absent.
    void readString(const std::string& name, std::string& value) const;
    void readFloat(const std::string& name, float& value) const;
    void readBool(const std::string& name, bool& value) const;

    // Parses configuration-file text: comments ("//" to the line end, "/* ... */") removed, one
    // "key > value" per line (text after a second ">" is ignored), blank lines and lines starting with "#"
    // skipped.
    void parseText(std::string_view text);
    // Reads the resource through the process's resource manager and parses it; false (nothing parsed) when
    // it cannot be opened.
    bool load(const std::string& resourceName);

    // True for "true", "ON" and "1"; "!" followed by a false text is true; anything else false.
    static bool toBool(std::string_view text);
    static std::int64_t toInt(std::string_view text);
    static double toFloat(std::string_view text);

private:
    std::map<std::string, std::string> m_values;
};

} // namespace F2
