#include "engine/ui/html/FontSettings.h"

#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/ui/html/StyleNumbers.h"
#include "engine/ui/html/StyleTokens.h"

#include <algorithm>
#include <cmath>

namespace F2::html {

namespace {

constexpr float kNominalFontSize = 64.0f;

constexpr Keyword kWeights[] = {
    {"normal", FontWeight::Normal},
    {"bold", FontWeight::Bold},
    {"lighter", FontWeight::Lighter},
    {"inherit", FontWeight::Inherit},
};
constexpr Keyword kDecorations[] = {
    {"none", TextDecoration::None},         {"underline", TextDecoration::Underline},
    {"overline", TextDecoration::Overline}, {"line-through", TextDecoration::LineThrough},
    {"inherit", TextDecoration::Inherit},
};

// A declared value below Inherit stands, Inherit takes the parent's; anything else is logged and stands.
std::int32_t resolveInherited(std::int32_t declared, std::int32_t inherit, std::int32_t parent,
                              const char* message) {
    if (declared == inherit)
        return parent;
    if (declared > inherit)
        getLogger().error(message);
    return declared;
}

} // namespace

void FontSettings::parseSize(std::string_view text) {
    const StyleToken token = readStyleToken(text, 0).token;
    const float number = styleNumber(token.number);
    if (token.word == "%") {
        m_sizeUnit = FontSizeUnit::Percent;
        m_declaredSize = number;
    } else if (token.word == "em") {
        m_sizeUnit = FontSizeUnit::Em;
        m_declaredSize = number;
    } else if (token.word == "inherit") {
        m_sizeUnit = FontSizeUnit::Inherit;
        m_declaredSize = number;
    } else {
        m_sizeUnit = FontSizeUnit::Px;
        m_declaredSize = number > 0.0f ? -std::max(1.0f, number) : number;
    }
}

void FontSettings::parseWeight(std::string_view text) {
    if (const auto weight = findKeyword(kWeights, text))
        m_declaredWeight = *weight;
}

void FontSettings::parseDecoration(std::string_view text) {
    if (const auto decoration = findKeyword(kDecorations, text))
        m_declaredDecoration = *decoration;
}

void FontSettings::setInitialSize(float size, std::int32_t unit) {
    m_size = m_declaredSize = size;
    m_sizeUnit = unit;
}

void FontSettings::setInitialWeight(std::int32_t weight) {
    m_weight = m_declaredWeight = weight;
}

void FontSettings::resolveSize(float parentSize) {
    if (m_declaredSize > -1.0f && m_declaredSize <= 0.0f && m_sizeUnit != FontSizeUnit::Inherit) {
        getLogger().error("Wrong initial font size: {} type: {}", m_declaredSize, m_sizeUnit);
        m_declaredSize = -1.0f;
        m_sizeUnit = FontSizeUnit::Px;
    }
    if (parentSize == 0.0f)
        parentSize = 1.0f;
    switch (m_sizeUnit) {
    case FontSizeUnit::Px:
        m_size = m_declaredSize;
        break;
    case FontSizeUnit::Percent:
        m_size = m_declaredSize / 100.0f * parentSize;
        break;
    case FontSizeUnit::Em:
        m_size = -(m_declaredSize * std::fabs(parentSize));
        break;
    case FontSizeUnit::Inherit:
        m_size = parentSize;
        break;
    default:
        getLogger().error("Unhandled font settings size!");
        m_size = m_declaredSize;
        break;
    }
    m_size = clampLength(m_size, kMaxPixels);
}

void FontSettings::resolveWeight(std::int32_t parentWeight) {
    m_weight = resolveInherited(m_declaredWeight, FontWeight::Inherit, parentWeight,
                                "Unhandled font settings weight!");
}

void FontSettings::resolveDecoration(std::int32_t parentDecoration) {
    m_decoration = resolveInherited(m_declaredDecoration, TextDecoration::Inherit, parentDecoration,
                                    "Unhandled font settings decoration!");
}

std::string FontSettings::fontName() const {
    switch (m_weight) {
    case FontWeight::Normal:
        return "default";
    case FontWeight::Bold:
        return "robotobold";
    case FontWeight::Lighter:
        return "robotothin";
    default:
        getLogger().error("Unhandled font weight when getFont()!");
        return "default";
    }
}

std::shared_ptr<MVFont> FontSettings::font() const {
    return MVRenderer::instance()->getFont(fontName(), kNominalFontSize);
}

float FontSettings::lineHeight() const {
    const std::shared_ptr<MVFont> face = font();
    return face ? face->metrics(face->pixelSize(m_size)).height : 0.0f;
}

float FontSettings::pixelSize() const {
    const std::shared_ptr<MVFont> face = font();
    return face ? static_cast<float>(face->pixelSize(m_size)) : 0.0f;
}

} // namespace F2::html
