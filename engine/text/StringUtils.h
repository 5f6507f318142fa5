#pragma once

// Free functions on UTF-8 byte strings. They work on bytes: a multi-byte UTF-8 sequence never
// matches an ASCII separator, so byte-wise splitting and searching are safe on UTF-8 text. Number
// conversions do not depend on the system locale. None of them keeps state between calls.

#include "engine/text/Base64.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

// Empty parts remain: n separators give n + 1 parts, and an empty text gives one empty part.
std::vector<std::string> splitString(std::string_view text, std::string_view separator);
std::vector<std::string> splitStringByChar(std::string_view text, char separator);
std::string joinStrings(const std::vector<std::string>& parts, const std::string& separator);
std::string joinStringsByChar(const std::vector<std::string>& parts, char separator);
// The first occurrence at or after `start` that lies outside double quotes (a quote preceded by a
// backslash does not count), or std::string::npos. Quotes are counted from the start of the text.
std::size_t findOutsideQuotes(const std::string& text, const std::string& needle, std::size_t start);
// As splitString, cutting only at separators outside double quotes; the quotes stay in the parts.
std::vector<std::string> splitOutsideQuotes(const std::string& text, const std::string& separator);

// Index of the first occurrence at or after `start`, or -1.
int findChar(const std::string& text, char c, int start);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
// Replaced text is never searched again, so a `with` that contains `what` cannot loop.
void replaceAllInPlace(std::string& text, const std::string& what, const std::string& with);
std::string replaceAll(std::string text, const std::string& what, const std::string& with);

// Without leading and trailing blanks, tabs, CR and LF.
std::string trimWhitespace(std::string_view text);
// Decodes "%XX" into that byte and "%uXXXX" into the UTF-8 form of that UTF-16 unit (a surrogate pair
// written as two escapes gives one code point; a lone surrogate gives U+FFFD). Every other byte, "+"
// included, stays as it is, so percent-encoded UTF-8 comes back as the same UTF-8.
std::string unescapeText(std::string_view text);

// ASCII letters only; every other byte, UTF-8 sequences included, is unchanged.
std::string toLowerCopy(const std::string& text);
void toLowerInPlace(std::string& text);
std::string toUpperCopy(const std::string& text);

// True for exactly "true", "ON" and "1"; a leading "!" negates the rest.
bool stringToBool(std::string_view text);
// Optional blanks, sign, decimal digits with an optional point and exponent, up to the first byte
// that does not fit; 0 when nothing fits. Out of range gives an infinity or zero.
double stringToDouble(const char* text);
float stringToFloat(const char* text);
// Optional blanks, sign and decimal digits; 0 when there are none; the type's limit on overflow.
// The unsigned forms accept a minus sign and negate in unsigned arithmetic.
std::int32_t stringToInt(const char* text);
std::int64_t stringToInt64(const char* text);
std::uint32_t stringToUInt(const char* text);
std::uint64_t stringToUInt64(const char* text);
// Sum of the hexadecimal digit values by position; a byte that is no hexadecimal digit counts as 0.
int hexToInt(const std::string& text);

// Fixed notation with exactly `decimals` digits after the point (none and no point for 0).
std::string doubleToFixed(double value, int decimals);
// As doubleToFixed, but when every digit after the point is 0 the point and the digits go.
std::string doubleToString(double value, unsigned decimals);

// ASCII letters, digits and "-", "_", ".", "~" stay; every other byte becomes "%" and two upper-case
// hexadecimal digits.
std::string urlEncode(std::string_view text);

// The wide string holds UTF-16 code units, the form of the wide-character interfaces it stands for,
// even where wchar_t is wider than 16 bits.
std::wstring utf8ToWide(const std::string& text);
std::string wideToUtf8(const std::wstring& text);

// Removes "//" line comments (not those right after "http:" or "https:") and then "/* */" blocks.
void stripComments(std::string& text);
// Blank-separated key=value pairs; one quote or apostrophe is dropped at each end of a value. Keys
// already in the map keep their value.
void parseKeyValuePairs(const std::string& text, std::map<std::string, std::string>& pairs);
// "Aaa Bbb Ccc" -> "Aaa B. C.": the first word whole, every further word by its first character.
std::string abbreviateName(const std::string& name);

bool anyFlagSet(const std::vector<bool>& flags);
bool allFlagsSet(const std::vector<bool>& flags);

} // namespace F2
