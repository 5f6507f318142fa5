#include "engine/text/RegexPattern.h"

#include "engine/base/Logger.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <utility>

namespace F2 {
namespace {

std::string errorMessage(int code) {
    PCRE2_UCHAR buffer[256] = {};
    pcre2_get_error_message(code, buffer, sizeof buffer);
    return reinterpret_cast<const char*>(buffer);
}

} // namespace

RegexPattern::RegexPattern(std::string_view pattern, Encoding encoding) {
    if (pattern.empty()) {
        return;
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                           encoding == Encoding::Utf8 ? PCRE2_UTF : 0, &errorCode, &errorOffset, nullptr);
    if (m_code == nullptr) {
        getLogger().error("Error compiling '{}' at symbol {}: [{}] {}", pattern, errorOffset, errorCode,
                          errorMessage(errorCode));
    }
}

RegexPattern::RegexPattern(RegexPattern&& other) noexcept
    : m_code(std::exchange(other.m_code, nullptr)) {}

RegexPattern& RegexPattern::operator=(RegexPattern&& other) noexcept {
    RegexPattern(std::move(other)).swap(*this);
    return *this;
}

RegexPattern::~RegexPattern() {
    pcre2_code_free(m_code);
}

void RegexPattern::swap(RegexPattern& other) noexcept {
    std::swap(m_code, other.m_code);
}

bool RegexPattern::match(const char* subject, std::size_t length, RegexMatch& result,
                         std::uint32_t options) const {
    if (m_code == nullptr) {
        return false;
    }
    if (subject == nullptr) {
        subject = "";
        length = 0;
    }
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(m_code, nullptr);
    if (data == nullptr) {
        getLogger().error("Match failed: [{}] {}", PCRE2_ERROR_NOMEMORY, errorMessage(PCRE2_ERROR_NOMEMORY));
        return false;
    }
    const int rc =
        pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(subject), length, 0, options, data, nullptr);
    if (rc >= 0) {
        const std::uint32_t count = pcre2_get_ovector_count(data);
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        result.groups.clear();
        result.groups.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const PCRE2_SIZE start = ovector[2 * i];
            const PCRE2_SIZE end = ovector[2 * i + 1];
            if (start == PCRE2_UNSET) {
                result.groups.push_back(RegexGroup());
            } else {
                result.groups.push_back(RegexGroup{subject + start, subject + end, true});
            }
        }
        result.prefixGroup = RegexGroup{subject, subject + ovector[0], true};
        result.suffixGroup = RegexGroup{subject + ovector[1], subject + length, true};
    } else if (rc != PCRE2_ERROR_NOMATCH) {
        getLogger().error("Match failed: [{}] {}", rc, errorMessage(rc));
    }
    pcre2_match_data_free(data);
    return rc >= 0;
}

bool RegexPattern::fullMatch(const char* subject, std::size_t length, RegexMatch& result) const {
    return match(subject, length, result, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

bool RegexPattern::search(const char* subject, std::size_t length, RegexMatch& result) const {
    return match(subject, length, result, 0);
}

bool matchesRegex(const std::string& text, const std::string& pattern) {
    const RegexPattern compiled(pattern);
    RegexMatch match;
    return compiled.fullMatch(text.data(), text.size(), match);
}

} // namespace F2
