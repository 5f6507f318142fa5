#pragma once

// Perl-compatible patterns on UTF-8 text, for patterns that come with data (grammar files, form
// descriptions). Failures are logged and read as no match.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;

namespace F2 {

// A matched stretch of the subject; valid while the subject lives.
struct RegexGroup {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool matched = false;

    std::string_view view() const { return empty() ? std::string_view() : std::string_view(begin, length()); }
    bool empty() const { return !matched || begin == end; }
    std::size_t length() const { return matched ? static_cast<std::size_t>(end - begin) : 0; }
};

struct RegexMatch {
    RegexGroup prefixGroup;
    RegexGroup suffixGroup;
    std::vector<RegexGroup> groups; // 0 = whole match, i = capture group i

    std::size_t size() const { return groups.size(); }
    RegexGroup group(std::size_t index) const { return index < groups.size() ? groups[index] : RegexGroup(); }
    std::string_view view(std::size_t index) const { return group(index).view(); }
    RegexGroup prefix() const { return prefixGroup; }
    RegexGroup suffix() const { return suffixGroup; }
};

class RegexPattern {
public:
    // Utf8: pattern and subjects are UTF-8, and a subject that is not fails to match with a log line.
    // Bytes: one byte is one character, as std::regex reads text; an ASCII pattern then finds its
    // matches in text that holds stray bytes.
    enum class Encoding { Utf8, Bytes };

    // An empty pattern or one that does not compile gives a pattern that never matches.
    explicit RegexPattern(std::string_view pattern, Encoding encoding = Encoding::Utf8);
    RegexPattern(RegexPattern&& other) noexcept;
    RegexPattern& operator=(RegexPattern&& other) noexcept;
    RegexPattern(const RegexPattern&) = delete;
    RegexPattern& operator=(const RegexPattern&) = delete;
    ~RegexPattern();

    void swap(RegexPattern& other) noexcept;
    bool isValid() const { return m_code != nullptr; }

    // Fills `result` only on a match; `options` are PCRE2 match option bits.
    bool match(const char* subject, std::size_t length, RegexMatch& result, std::uint32_t options) const;
    // The whole subject must match.
    bool fullMatch(const char* subject, std::size_t length, RegexMatch& result) const;
    // The first match anywhere in the subject.
    bool search(const char* subject, std::size_t length, RegexMatch& result) const;

private:
    pcre2_real_code_8* m_code = nullptr;
};

// True when `pattern` compiles and matches the whole text. Compiles on every call.
bool matchesRegex(const std::string& text, const std::string& pattern);

} // namespace F2
