#include "engine/ui/html/StyleClass.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/Border.h"
#include "engine/ui/html/Color.h"
#include "engine/ui/html/Cursor.h"
#include "engine/ui/html/DebugSwitches.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/LineSettings.h"
#include "engine/ui/html/ListSettings.h"
#include "engine/ui/html/StyleBorder.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleNumbers.h"
#include "engine/ui/html/StyleTokens.h"
#include "engine/ui/html/TextAlign.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/WordSettings.h"

#include <algorithm>
#include <optional>

namespace F2::html {

namespace {

constexpr Keyword kDisplays[] = {
    {"block", Display::Block},
    {"inline", Display::Inline},
    {"inline-block", Display::InlineBlock},
    {"none", Display::None},
};
constexpr Keyword kBorderStyles[] = {
    {"solid", BorderStyle::Solid},
    {"dotted", BorderStyle::Dotted},
    {"dashed", BorderStyle::Dashed},
};
constexpr F2::Color kTransparent{0, 0, 0, 0};
constexpr F2::Color kOpaqueBlack{0, 0, 0, 255};

} // namespace

StyleClass::StyleClass()
    : m_background(kTransparent, Color::Mode::Own)
    , m_color(kOpaqueBlack, Color::Mode::Inherit) {}

StyleClass::~StyleClass() = default;

std::shared_ptr<StyleClass> StyleClass::clone() const {
    return std::shared_ptr<StyleClass>(new StyleClass(*this));
}

void StyleClass::setDisplay(std::string_view text) {
    if (const auto display = findKeyword(kDisplays, text)) {
        m_display = *display;
        return;
    }
    if (DebugSwitches::unsupportedNames())
        getLogger().error("Unhandled display type: {}", text);
    m_display = Display::Block;
}

void StyleClass::pushDisplay() {
    m_displayStack.push_back(m_display);
}

void StyleClass::popDisplay() {
    if (m_displayStack.empty())
        return;
    m_display = m_displayStack.back();
    m_displayStack.pop_back();
}

void StyleClass::setBorder(std::string_view text) {
    setBorderSide(-1, text);
}

void StyleClass::setBorderSide(int side, std::string_view text) {
    const std::vector<StyleToken> tokens = splitStyleTokens(text);
    if (tokens.size() != 3) {
        getLogger().error("Wrong border values amount: {} ({})", tokens.size(), text);
        return;
    }
    std::optional<StyleToken> width;
    std::string colorText;
    std::optional<std::int32_t> style;
    for (const StyleToken& token : tokens) {
        if (!token.number.empty()) {
            width = token;
        } else if (token.word.find('#') != std::string::npos) {
            colorText = token.word;
        } else if (const auto found = findKeyword(kBorderStyles, token.word)) {
            style = *found;
        } else {
            colorText = token.word;
        }
    }
    const float widthValue = width ? std::max(0.0f, styleNumber(width->number)) : 0.0f;
    const std::int32_t unit = width ? StyleEdge::unitOf(width->word) : LengthUnit::Px;
    const F2::Color color = parseColorString(colorText);
    StyleEdge& widths = *m_dimensions.borderWidths();
    for (int s = 0; s < 4; ++s) {
        if (side >= 0 && s != side)
            continue;
        widths.setValue(s, widthValue);
        widths.setUnit(s, unit);
        m_border.setColor(s, color);
        m_border.setStyle(s, style.value_or(BorderStyle::Solid));
    }
}

std::shared_ptr<Border> StyleClass::makeBorder(const std::shared_ptr<StyleClass>& style,
                                               std::int32_t lineIndex) {
    const Dimensions& box = style->m_dimensions;
    return std::make_shared<Border>(box.borderBox(), *box.borderWidths(), style, lineIndex);
}

} // namespace F2::html
