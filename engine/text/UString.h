#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// Text that is displayed, measured or edited: UTF-16 code units with a zero unit kept after the
// last one. Lengths, indexes and positions count code units; -1 means not found. Conversions never
// fail: malformed input is converted by fixed rules.
class UString {
public:
    static constexpr int npos = -1;

    UString() = default;
    UString(const UString& other) = default;
    UString(UString&& other) noexcept;
    UString& operator=(const UString& other) = default;
    UString& operator=(UString&& other) noexcept;
    UString(int count, char16_t unit);
    UString(const char16_t* first, const char16_t* last);

    static UString fromUtf8(const std::string& text);
    static UString fromCString(const char* text);
    static UString fromUtf32(const std::u32string& text);
    // Resolves escapes of a backslash, the letter u and four hexadecimal digits to one unit each.
    static UString fromEscapedUtf8(std::string text);
    static UString number(std::int32_t value);

    void assignUtf8(const std::string& text);
    void assignCString(const char* text);

    std::string toUtf8() const;
    std::u32string toUtf32() const;
    // The decimal number at the start, read as atoi reads; 0 when there is none.
    int toInt() const;

    int length() const { return static_cast<int>(m_units.size()); }
    bool isEmpty() const { return m_units.empty(); }
    char16_t& operator[](int index) { return m_units[static_cast<std::size_t>(index)]; }
    const char16_t& operator[](int index) const { return m_units[static_cast<std::size_t>(index)]; }
    char16_t unitAt(int index) const { return m_units[static_cast<std::size_t>(index)]; }
    // The unit after end() is always zero.
    char16_t* begin() { return m_units.data(); }
    char16_t* end() { return m_units.data() + m_units.size(); }
    const char16_t* begin() const { return m_units.data(); }
    const char16_t* end() const { return m_units.data() + m_units.size(); }

    bool operator==(const UString& other) const { return m_units == other.m_units; }
    bool operator!=(const UString& other) const { return m_units != other.m_units; }
    bool equalsUtf8(const std::string& text) const;
    bool equalsCString(const char* text) const;
    bool startsWith(const UString& prefix) const;
    bool contains(const UString& pattern) const;
    int indexOf(const UString& pattern, int start = 0) const;
    int indexOf(char16_t unit, int start = 0) const;
    int lastIndexOf(char16_t unit) const;

    UString& operator+=(const UString& other);
    void append(char16_t unit);
    // Positions past the end (or negative) are logged and clamped to the nearest valid position.
    void insert(int position, const UString& other);
    // A negative count removes everything from the position.
    void erase(int position, int count);
    void clear();
    void resize(int length);
    void replaceChar(char16_t from, char16_t to);

    friend UString operator+(const UString& a, const UString& b);
    // A negative count takes everything from the position.
    UString substr(int position, int count = npos) const;
    UString left(int count) const;
    UString mid(int position) const;
    UString wrapped(const UString& prefix, const UString& suffix) const;
    // Without leading and trailing tab, line feed, carriage return and space.
    UString trimmed() const;
    // Every search restarts from the beginning of the changed copy, so occurrences that a
    // replacement forms with its neighbours are replaced too ("&amp;amp;" -> "&").
    UString replaceAll(const UString& pattern, const UString& replacement) const;
    // Empty pieces between separators remain; an empty rest after the last separator does not.
    std::vector<UString> split(const UString& separator) const;
    UString toUpper() const;
    UString toLower() const;

    // Turkish and Azerbaijani map dotted and dotless I differently; every other code uses the
    // common tables. Only the exact codes "tr" and "az" count.
    static void setCaseLanguage(const std::string& languageCode);
    static bool turkicCasing();

private:
    explicit UString(std::u16string units);

    std::u16string m_units;
};

std::string toUtf8(const UString& text);

} // namespace F2
