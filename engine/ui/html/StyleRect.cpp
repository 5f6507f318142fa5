#include "engine/ui/html/StyleRect.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/StyleNumbers.h"
#include "engine/ui/html/StyleTokens.h"

namespace F2::html {

namespace {

constexpr Keyword kSizeKinds[] = {
    {"auto", SizeKind::Auto}, {"px", SizeKind::Px},           {"%", SizeKind::Percent},
    {"em", SizeKind::Em},     {"inherit", SizeKind::Inherit},
};

void setSize(std::string_view text, std::int32_t& kind, float& value) {
    const StyleToken token = readStyleToken(text, 0).token;
    const auto found = findKeyword(kSizeKinds, token.word);
    if (!found) {
        kind = SizeKind::Px;
        value = styleNumber(token.number);
    } else if (*found == SizeKind::Inherit) {
        kind = SizeKind::Inherit;
    } else {
        kind = *found;
        value = styleNumber(token.number);
    }
}

float position(std::int32_t kind, float parentCoordinate) {
    switch (kind) {
    case 0:
        return 0.0f;
    case 1:
        return parentCoordinate;
    default:
        getLogger().error("Unhandled rect position type!");
        return 0.0f;
    }
}

float size(std::int32_t kind, float value, float parentWidth, float parentSize, float em) {
    switch (kind) {
    case SizeKind::Auto:
    case SizeKind::Px:
        return value;
    case SizeKind::Percent:
        return value == 0.0f ? 0.0f : value / 100.0f * parentWidth;
    case SizeKind::Em:
        return value * em;
    case SizeKind::Inherit:
        return parentSize;
    default:
        getLogger().error("Unhandled rect size type!");
        return value;
    }
}

} // namespace

void StyleRect::setWidth(std::string_view text) {
    setSize(text, m_widthKind, m_widthValue);
}

void StyleRect::setHeight(std::string_view text) {
    setSize(text, m_heightKind, m_heightValue);
}

void StyleRect::resolve(const StyleRect& parentContent, float em) {
    m_x = position(m_xKind, parentContent.x());
    m_y = position(m_yKind, parentContent.y());
    m_width = clampLength(size(m_widthKind, m_widthValue, parentContent.width(), parentContent.width(), em),
                          kMaxPixels);
    if (m_heightKind == SizeKind::Inherit &&
        (parentContent.heightKind() == SizeKind::Inherit || parentContent.heightKind() == SizeKind::Auto))
        m_heightKind = SizeKind::Auto;
    // A percentage height is taken of the parent's width, as the width is.
    m_height = clampLength(
        size(m_heightKind, m_heightValue, parentContent.width(), parentContent.height(), em), kMaxPixels);
}

} // namespace F2::html
