#pragma once

#include <string>

namespace F2 {

// Whether a text holds an e-mail address anywhere in it (lower-case domains only).
bool isValidEmail(const std::string& text);
// Whether a whole text is a phone number: with `starForm`, "+" then digits, blanks and asterisks; else
// "+" signs, an optional parenthesised group of up to four digits, then digits and the separators " -./".
bool isValidPhone(const std::string& text, bool starForm);
// Whether an account's address is one the platform made up: hexadecimal digits at the platform's host
// (without a leading "int."). An empty identifier counts as made up.
bool isGeneratedEmail(const std::string& identifier);

} // namespace F2
