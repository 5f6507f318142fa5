#include "engine/ui/html/StyleEdge.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/StyleNumbers.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/StyleTokens.h"

#include <algorithm>

namespace F2::html {

namespace {

constexpr Keyword kUnits[] = {
    {"px", LengthUnit::Px},
    {"%", LengthUnit::Percent},
    {"em", LengthUnit::Em},
    {"inherit", LengthUnit::Inherit},
};

} // namespace

std::int32_t StyleEdge::unitOf(std::string_view word) {
    return findKeyword(kUnits, word).value_or(LengthUnit::Px);
}

void StyleEdge::setSide(int side, std::string_view text, bool allowNegative) {
    setSide(side, readStyleToken(text, 0).token, allowNegative);
}

void StyleEdge::setSide(int side, const StyleToken& token, bool allowNegative) {
    const std::int32_t unit = unitOf(token.word);
    m_units[side] = unit;
    if (unit == LengthUnit::Inherit)
        return;
    const float value = styleNumber(token.number);
    m_values[side] = allowNegative ? value : std::max(0.0f, value);
}

void StyleEdge::setAll(std::string_view text, bool allowNegative) {
    const std::vector<StyleToken> tokens = splitStyleTokens(text);
    if (tokens.empty())
        return;
    if (tokens.size() > 4) {
        getLogger().error("Wrong edges amount: {}", tokens.size());
        return;
    }
    // Which token each side takes, by the number of tokens (top, right, bottom, left).
    static constexpr int kSpread[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    for (int side = 0; side < 4; ++side) {
        setSide(side, tokens[kSpread[tokens.size() - 1][side]], allowNegative);
    }
}

void StyleEdge::resolve(const StyleEdge& parentEdge, const StyleRect& parentContent, float em) {
    for (int side = 0; side < 4; ++side) {
        const float value = m_values[side];
        float width = value;
        switch (m_units[side]) {
        case LengthUnit::Px:
            break;
        case LengthUnit::Percent:
            width = value == 0.0f ? 0.0f : value / 100.0f * parentContent.width();
            break;
        case LengthUnit::Em:
            width = value * em;
            break;
        case LengthUnit::Inherit:
            width = parentEdge.m_computed[side];
            break;
        default:
            getLogger().error("Unhandled edge type!");
            break;
        }
        m_computed[side] = clampLength(width, kMaxPixels);
    }
}

} // namespace F2::html
