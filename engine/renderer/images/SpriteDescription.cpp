#include "engine/renderer/images/SpriteDescription.h"

#include "engine/renderer/images/Sprite.h"
#include "engine/text/StringUtils.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace F2::renderer {
namespace {

// Aliases that expand into themselves would never end.
constexpr int kMaxAliasExpansions = 64;

std::int16_t signedNumber(const std::string& text) {
    return static_cast<std::int16_t>(std::strtol(text.c_str(), nullptr, 10));
}

std::uint32_t unsignedNumber(const std::string& text) {
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

void applyNinePatch(Sprite& sprite, const std::string& value) {
    const std::vector<std::string> parts = splitStringByChar(value, ',');
    std::int16_t* m = sprite.margins; // left, top, right, bottom
    switch (parts.size()) {
    case 1:
        m[0] = m[1] = m[2] = m[3] = signedNumber(parts[0]);
        break;
    case 2:
        m[0] = m[2] = signedNumber(parts[0]);
        m[1] = m[3] = signedNumber(parts[1]);
        break;
    case 4:
        for (int i = 0; i < 4; ++i)
            m[i] = signedNumber(parts[i]);
        break;
    default:
        return;
    }
    sprite.flags |= Sprite::NinePatch;
}

std::uint32_t percentOf(std::int32_t side, float percent) {
    if (side <= 0)
        return 0;
    const auto rounded =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(std::round(side * percent * 0.01)));
    return rounded % static_cast<std::uint32_t>(side);
}

void applyTileOffset(Sprite& sprite, const std::string& value) {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    for (const std::string& part : splitStringByChar(value, ',')) {
        if (part == "x" || part == "X") {
            sprite.tileOffsetAxis = 1;
        } else if (part == "y" || part == "Y") {
            sprite.tileOffsetAxis = 0;
        } else if (part == "odd") {
            sprite.tileOffsetParity = 0;
        } else if (part == "even") {
            sprite.tileOffsetParity = 1;
        } else if (!part.empty() && part.back() == '%') {
            const float percent = stringToFloat(part.c_str());
            x = percentOf(sprite.width, percent);
            y = percentOf(sprite.height, percent);
        } else {
            x = y = unsignedNumber(part);
        }
    }
    sprite.tileOffset = static_cast<std::int16_t>(sprite.tileOffsetAxis == 1 ? x : y);
}

void applyPadding(Sprite& sprite, const std::string& value) {
    const std::vector<std::string> parts = splitStringByChar(value, ',');
    if (parts.size() == 1) {
        sprite.padding[0] = sprite.padding[1] = static_cast<std::int16_t>(unsignedNumber(parts[0]));
    } else if (parts.size() == 2) {
        sprite.padding[0] = static_cast<std::int16_t>(unsignedNumber(parts[0]));
        sprite.padding[1] = static_cast<std::int16_t>(unsignedNumber(parts[1]));
    }
}

} // namespace

void applySpriteDescription(Sprite& sprite, const std::string& description,
                            const std::unordered_map<std::string, std::string>& aliases) {
    std::vector<std::string> words = splitStringByChar(description, ' ');
    int expansions = 0;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string word = words[i];
        if (const auto alias = aliases.find(word); alias != aliases.end()) {
            if (++expansions > kMaxAliasExpansions)
                continue;
            const std::vector<std::string> expanded = splitStringByChar(alias->second, ' ');
            words.insert(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, expanded.begin(),
                         expanded.end());
            continue;
        }
        const std::size_t colon = word.find(':');
        const std::string key = word.substr(0, colon);
        const std::string value = colon == std::string::npos ? std::string() : word.substr(colon + 1);
        if (key == "tile") {
            if (value == "x")
                sprite.flags |= Sprite::TileX;
            else if (value == "y")
                sprite.flags |= Sprite::TileY;
            else if (value == "xy")
                sprite.flags |= Sprite::TileX | Sprite::TileY;
        } else if (key == "9patch") {
            applyNinePatch(sprite, value);
        } else if (key == "scale") {
            if (value == "2x")
                sprite.scale = 0.5f;
        } else if (key == "tileOffset") {
            applyTileOffset(sprite, value);
        } else if (key == "padding") {
            applyPadding(sprite, value);
        }
    }
}

} // namespace F2::renderer
