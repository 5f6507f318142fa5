#pragma once

#include "engine/ui/html/Forward.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace F2::html {

// One token of a style value: the number text ("14", "1.5", empty for a word) and the word after it or in
// its place (a unit such as "px", "em", "%", or a keyword, a colour, an rgb() function).
struct StyleToken {
    std::string number;
    std::string word;
    bool operator==(const StyleToken&) const = default;
};

struct StyleTokenRead {
    StyleToken token;
    // Where the next token may start.
    std::size_t stop = 0;
};

// Reads one token from `start`: "14px" gives (14, px), "50%" (50, %), "bold" (, bold), an rgb() or rgba()
// colour one word up to its closing parenthesis, a "#" colour one word with its hexadecimal digits. A
// leading minus sign or point is not part of a number.
StyleTokenRead readStyleToken(std::string_view text, std::size_t start);
// Every token of a value, blanks between them skipped. A value ending in a character no token takes
// ends with an empty token.
std::vector<StyleToken> splitStyleTokens(std::string_view text);

// Fills `properties` from a style text of "name: value" declarations separated by ";", names and values
// normalised (normalizeStyleToken); the first declaration of a property wins. A quoted value runs to the
// same quote.
void parseStyleString(std::string_view text, PropertyMap& properties);
// ASCII letters lower-cased; digits and # % ( ) , - _ . kept; a blank kept when the output does not
// already end with one; everything else dropped.
std::string normalizeStyleToken(std::string_view text);

} // namespace F2::html
