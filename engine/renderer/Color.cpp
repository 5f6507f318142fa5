#include "engine/renderer/Color.h"

#include "engine/css/CSSValue.h"
#include "engine/text/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

namespace F2 {
namespace {

struct NamedColor {
    const char* name;
    std::uint32_t rgb;
};

// The named colours of CSS, alphabetical except that each GREY spelling follows its GRAY twin.
constexpr NamedColor kNamedColors[] = {
    {"ALICEBLUE", 0xF0F8FF},
    {"ANTIQUEWHITE", 0xFAEBD7},
    {"AQUA", 0x00FFFF},
    {"AQUAMARINE", 0x7FFFD4},
    {"AZURE", 0xF0FFFF},
    {"BEIGE", 0xF5F5DC},
    {"BISQUE", 0xFFE4C4},
    {"BLACK", 0x000000},
    {"BLANCHEDALMOND", 0xFFEBCD},
    {"BLUE", 0x0000FF},
    {"BLUEVIOLET", 0x8A2BE2},
    {"BROWN", 0xA52A2A},
    {"BURLYWOOD", 0xDEB887},
    {"CADETBLUE", 0x5F9EA0},
    {"CHARTREUSE", 0x7FFF00},
    {"CHOCOLATE", 0xD2691E},
    {"CORAL", 0xFF7F50},
    {"CORNFLOWERBLUE", 0x6495ED},
    {"CORNSILK", 0xFFF8DC},
    {"CRIMSON", 0xDC143C},
    {"CYAN", 0x00FFFF},
    {"DARKBLUE", 0x00008B},
    {"DARKCYAN", 0x008B8B},
    {"DARKGOLDENROD", 0xB8860B},
    {"DARKGRAY", 0xA9A9A9},
    {"DARKGREY", 0xA9A9A9},
    {"DARKGREEN", 0x006400},
    {"DARKKHAKI", 0xBDB76B},
    {"DARKMAGENTA", 0x8B008B},
    {"DARKOLIVEGREEN", 0x556B2F},
    {"DARKORANGE", 0xFF8C00},
    {"DARKORCHID", 0x9932CC},
    {"DARKRED", 0x8B0000},
    {"DARKSALMON", 0xE9967A},
    {"DARKSEAGREEN", 0x8FBC8F},
    {"DARKSLATEBLUE", 0x483D8B},
    {"DARKSLATEGRAY", 0x2F4F4F},
    {"DARKSLATEGREY", 0x2F4F4F},
    {"DARKTURQUOISE", 0x00CED1},
    {"DARKVIOLET", 0x9400D3},
    {"DEEPPINK", 0xFF1493},
    {"DEEPSKYBLUE", 0x00BFFF},
    {"DIMGRAY", 0x696969},
    {"DIMGREY", 0x696969},
    {"DODGERBLUE", 0x1E90FF},
    {"FIREBRICK", 0xB22222},
    {"FLORALWHITE", 0xFFFAF0},
    {"FORESTGREEN", 0x228B22},
    {"FUCHSIA", 0xFF00FF},
    {"GAINSBORO", 0xDCDCDC},
    {"GHOSTWHITE", 0xF8F8FF},
    {"GOLD", 0xFFD700},
    {"GOLDENROD", 0xDAA520},
    {"GRAY", 0x808080},
    {"GREY", 0x808080},
    {"GREEN", 0x008000},
    {"GREENYELLOW", 0xADFF2F},
    {"HONEYDEW", 0xF0FFF0},
    {"HOTPINK", 0xFF69B4},
    {"INDIANRED", 0xCD5C5C},
    {"INDIGO", 0x4B0082},
    {"IVORY", 0xFFFFF0},
    {"KHAKI", 0xF0E68C},
    {"LAVENDER", 0xE6E6FA},
    {"LAVENDERBLUSH", 0xFFF0F5},
    {"LAWNGREEN", 0x7CFC00},
    {"LEMONCHIFFON", 0xFFFACD},
    {"LIGHTBLUE", 0xADD8E6},
    {"LIGHTCORAL", 0xF08080},
    {"LIGHTCYAN", 0xE0FFFF},
    {"LIGHTGOLDENRODYELLOW", 0xFAFAD2},
    {"LIGHTGRAY", 0xD3D3D3},
    {"LIGHTGREY", 0xD3D3D3},
    {"LIGHTGREEN", 0x90EE90},
    {"LIGHTPINK", 0xFFB6C1},
    {"LIGHTSALMON", 0xFFA07A},
    {"LIGHTSEAGREEN", 0x20B2AA},
    {"LIGHTSKYBLUE", 0x87CEFA},
    {"LIGHTSLATEGRAY", 0x778899},
    {"LIGHTSLATEGREY", 0x778899},
    {"LIGHTSTEELBLUE", 0xB0C4DE},
    {"LIGHTYELLOW", 0xFFFFE0},
    {"LIME", 0x00FF00},
    {"LIMEGREEN", 0x32CD32},
    {"LINEN", 0xFAF0E6},
    {"MAGENTA", 0xFF00FF},
    {"MAROON", 0x800000},
    {"MEDIUMAQUAMARINE", 0x66CDAA},
    {"MEDIUMBLUE", 0x0000CD},
    {"MEDIUMORCHID", 0xBA55D3},
    {"MEDIUMPURPLE", 0x9370DB},
    {"MEDIUMSEAGREEN", 0x3CB371},
    {"MEDIUMSLATEBLUE", 0x7B68EE},
    {"MEDIUMSPRINGGREEN", 0x00FA9A},
    {"MEDIUMTURQUOISE", 0x48D1CC},
    {"MEDIUMVIOLETRED", 0xC71585},
    {"MIDNIGHTBLUE", 0x191970},
    {"MINTCREAM", 0xF5FFFA},
    {"MISTYROSE", 0xFFE4E1},
    {"MOCCASIN", 0xFFE4B5},
    {"NAVAJOWHITE", 0xFFDEAD},
    {"NAVY", 0x000080},
    {"OLDLACE", 0xFDF5E6},
    {"OLIVE", 0x808000},
    {"OLIVEDRAB", 0x6B8E23},
    {"ORANGE", 0xFFA500},
    {"ORANGERED", 0xFF4500},
    {"ORCHID", 0xDA70D6},
    {"PALEGOLDENROD", 0xEEE8AA},
    {"PALEGREEN", 0x98FB98},
    {"PALETURQUOISE", 0xAFEEEE},
    {"PALEVIOLETRED", 0xDB7093},
    {"PAPAYAWHIP", 0xFFEFD5},
    {"PEACHPUFF", 0xFFDAB9},
    {"PERU", 0xCD853F},
    {"PINK", 0xFFC0CB},
    {"PLUM", 0xDDA0DD},
    {"POWDERBLUE", 0xB0E0E6},
    {"PURPLE", 0x800080},
    {"REBECCAPURPLE", 0x663399},
    {"RED", 0xFF0000},
    {"ROSYBROWN", 0xBC8F8F},
    {"ROYALBLUE", 0x4169E1},
    {"SADDLEBROWN", 0x8B4513},
    {"SALMON", 0xFA8072},
    {"SANDYBROWN", 0xF4A460},
    {"SEAGREEN", 0x2E8B57},
    {"SEASHELL", 0xFFF5EE},
    {"SIENNA", 0xA0522D},
    {"SILVER", 0xC0C0C0},
    {"SKYBLUE", 0x87CEEB},
    {"SLATEBLUE", 0x6A5ACD},
    {"SLATEGRAY", 0x708090},
    {"SLATEGREY", 0x708090},
    {"SNOW", 0xFFFAFA},
    {"SPRINGGREEN", 0x00FF7F},
    {"STEELBLUE", 0x4682B4},
    {"TAN", 0xD2B48C},
    {"TEAL", 0x008080},
    {"THISTLE", 0xD8BFD8},
    {"TOMATO", 0xFF6347},
    {"TURQUOISE", 0x40E0D0},
    {"VIOLET", 0xEE82EE},
    {"WHEAT", 0xF5DEB3},
    {"WHITE", 0xFFFFFF},
    {"WHITESMOKE", 0xF5F5F5},
    {"YELLOW", 0xFFFF00},
    {"YELLOWGREEN", 0x9ACD32},
};

const std::regex& rgbForm() {
    static const std::regex form(R"(rgb\s*\(\s*([0-9]{1,3})\s*,\s*([0-9]{1,3})\s*,\s*([0-9]{1,3})\s*\))",
                                 std::regex::ECMAScript);
    return form;
}

const std::regex& rgbaForm() {
    static const std::regex form(
        R"(rgba\s*\(\s*([0-9]{1,3})\s*,\s*([0-9]{1,3})\s*,\s*([0-9]{1,3})\s*,\s*([0,1](?:\.[0-9]+)?\s*)\))",
        std::regex::ECMAScript);
    return form;
}

const std::regex& hexForm() {
    static const std::regex form(
        R"(.*#([\dA-Fa-f][\dA-Fa-f][\dA-Fa-f](?:[\dA-Fa-f](?:[\dA-Fa-f][\dA-Fa-f](?:[\dA-Fa-f][\dA-Fa-f])?)?)?)\b.*)",
        std::regex::ECMAScript);
    return form;
}

std::uint8_t hexPair(char high, char low) {
    return static_cast<std::uint8_t>(hexDigitValue(high) * 16 + hexDigitValue(low));
}

std::uint8_t hexDoubled(char digit) {
    return static_cast<std::uint8_t>(hexDigitValue(digit) * 17);
}

// The fourth group of the rgba form: an integer part, an optional fraction, limited to 1 and scaled to a
// byte.
std::uint8_t alphaByte(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                             text.back() == '\r' || text.back() == '\f' || text.back() == '\v'))
        text.pop_back();
    double value = 0.0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i)
        value = value * 10.0 + (text[i] - '0');
    double place = 0.1;
    for (++i; i < text.size(); ++i, place /= 10.0)
        value += (text[i] - '0') * place;
    value = std::min(value, 1.0);
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(std::round(value * 255.0)));
}

Color fromHexDigits(std::string_view digits, Color start, bool withAlpha) {
    Color c = start;
    if (digits.size() == 8 && withAlpha) {
        c = {hexPair(digits[0], digits[1]), hexPair(digits[2], digits[3]), hexPair(digits[4], digits[5]),
             hexPair(digits[6], digits[7])};
    } else if (digits.size() == 6) {
        c = {hexPair(digits[0], digits[1]), hexPair(digits[2], digits[3]), hexPair(digits[4], digits[5]),
             255};
    } else if (digits.size() == 4 && withAlpha) {
        c = {hexDoubled(digits[0]), hexDoubled(digits[1]), hexDoubled(digits[2]), hexDoubled(digits[3])};
    } else if (digits.size() == 3) {
        c = {hexDoubled(digits[0]), hexDoubled(digits[1]), hexDoubled(digits[2]), 255};
    }
    return c;
}

} // namespace

std::uint8_t hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return 0;
}

std::uint8_t parseByteDecimal(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        if (value >= 256)
            return 255;
    }
    return static_cast<std::uint8_t>(value);
}

Color parseColorString(const char* text, std::size_t length, bool* recognised) {
    const std::string input(text ? text : "", text ? length : 0);
    std::smatch match;
    if (std::regex_match(input, match, rgbForm()))
        return {parseByteDecimal(match.str(1)), parseByteDecimal(match.str(2)),
                parseByteDecimal(match.str(3)), 255};
    if (std::regex_match(input, match, rgbaForm()))
        return {parseByteDecimal(match.str(1)), parseByteDecimal(match.str(2)),
                parseByteDecimal(match.str(3)), alphaByte(match.str(4))};
    if (std::regex_match(input, match, hexForm())) {
        if (recognised)
            *recognised = true;
        return fromHexDigits(match.str(1), Color{}, true);
    }

    std::string upper = input;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const NamedColor* best = nullptr;
    std::size_t bestLength = 0;
    for (const NamedColor& named : kNamedColors) {
        const std::size_t nameLength = std::char_traits<char>::length(named.name);
        if (nameLength > bestLength && upper.find(named.name) != std::string::npos) {
            best = &named;
            bestLength = nameLength;
        }
    }
    if (recognised)
        *recognised = best != nullptr;
    if (!best)
        return {};
    return {static_cast<std::uint8_t>(best->rgb >> 16), static_cast<std::uint8_t>(best->rgb >> 8),
            static_cast<std::uint8_t>(best->rgb), 255};
}

Color parseCssColor(const char* text, std::size_t length, bool* recognised) {
    if (text && length > 0) {
        const core::css::CSSValuePtr value = core::css::parseValue(text, length);
        if (value && value->type() == core::css::CSSValue::Color) {
            if (recognised)
                *recognised = true;
            const std::uint32_t c = static_cast<const core::css::CSSColor&>(*value).color();
            return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                    static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24)};
        }
    }
    bool found = false;
    const std::string hashed = "#" + std::string(text ? text : "", text ? length : 0);
    const Color color = parseColorString(hashed.data(), hashed.size(), &found);
    if (recognised)
        *recognised = found;
    return color;
}

Color parseColorBytes(const char* text, std::size_t length) {
    std::string_view digits(text ? text : "", text ? length : 0);
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    return fromHexDigits(digits, Color{255, 255, 255, 255}, true);
}

Color parseColorRGB(const char* text, std::size_t length) {
    std::string_view digits(text ? text : "", text ? length : 0);
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    return fromHexDigits(digits, Color{255, 255, 255, 255}, false);
}

std::string colorToHexRGB(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return colorToHexRGBA(red, green, blue, 0).substr(0, 6);
}

std::string colorToHexRGBA(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const std::uint32_t component : {red, green, blue, alpha}) {
        const std::uint8_t byte = static_cast<std::uint8_t>(component);
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0xF]);
    }
    return out;
}

std::string styleValue(const std::string& spec, const std::string& key) {
    const std::size_t at = spec.find(key);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + key.size();
    const std::size_t end = spec.find(';', start);
    return spec.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

Color parseColorSpec(const std::string& spec) {
    if (spec.empty())
        return {};
    std::string colour = styleValue(spec, "color=");
    if (!colour.empty() && colour[0] != '#' && std::isxdigit(static_cast<unsigned char>(colour[0])))
        colour.insert(colour.begin(), '#');
    const std::string alphaText = styleValue(spec, "alpha=");
    float alpha = alphaText.empty() ? 1.0f : stringToFloat(alphaText.c_str());
    if (!(alpha >= 0.0f)) // negative or not a number
        alpha = 0.0f;
    Color result = parseColorString(colour);
    result.a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    return result;
}

} // namespace F2
