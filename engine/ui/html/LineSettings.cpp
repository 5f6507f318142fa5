#include "engine/ui/html/LineSettings.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/StyleNumbers.h"
#include "engine/ui/html/StyleTokens.h"

namespace F2::html {

namespace {

constexpr Keyword kUnits[] = {
    {"normal", LineHeightUnit::Normal}, {"px", LineHeightUnit::Px},           {"%", LineHeightUnit::Percent},
    {"em", LineHeightUnit::Em},         {"inherit", LineHeightUnit::Inherit},
};

} // namespace

void LineSettings::parse(std::string_view text) {
    const StyleToken token = readStyleToken(text, 0).token;
    if (const auto unit = findKeyword(kUnits, token.word))
        m_unit = *unit;
    m_declaredHeight = styleNumber(token.number);
}

void LineSettings::setInitial(float height, std::int32_t unit) {
    m_height = m_declaredHeight = height;
    m_unit = unit;
}

void LineSettings::resolve(float parentHeight, float fontLineHeight) {
    switch (m_unit) {
    case LineHeightUnit::Normal:
        m_height = fontLineHeight;
        break;
    case LineHeightUnit::Px:
        m_height = m_declaredHeight;
        break;
    case LineHeightUnit::Percent:
        m_height = fontLineHeight == 0.0f ? 0.0f : fontLineHeight / 100.0f * m_declaredHeight;
        break;
    case LineHeightUnit::Em:
        m_height = fontLineHeight * m_declaredHeight;
        break;
    case LineHeightUnit::Inherit:
        m_height = parentHeight;
        break;
    default:
        getLogger().error("Unhandled line height type!");
        m_height = m_declaredHeight;
        break;
    }
    m_height = clampLength(m_height, kMaxPixels);
}

} // namespace F2::html
