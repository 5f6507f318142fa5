#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace F2::core::http {

// True when the two names are equal after ASCII lower-casing.
bool headerNameEquals(std::string_view a, std::string_view b);

// An ordered list of header entries; names compare without regard to ASCII case, values exactly. Several
// entries may carry one name.
class Headers {
public:
    using Entry = std::pair<std::string, std::string>;

    // The first entry of that name gets the value, else the pair is appended; an empty name does nothing.
    void set(std::string_view name, std::string_view value);
    // Appends without any check.
    void append(std::string_view name, std::string_view value);
    // Appends unless the name is empty.
    void add(std::string_view name, std::string_view value);
    void add(const Entry& entry) { add(entry.first, entry.second); }
    // The first value of that name, or "".
    std::string value(std::string_view name) const;
    bool contains(std::string_view name) const;
    std::size_t count() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

} // namespace F2::core::http
