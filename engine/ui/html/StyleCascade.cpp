#include "engine/ui/html/StyleCascade.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/Color.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/Cursor.h"
#include "engine/ui/html/DebugSwitches.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/LineSettings.h"
#include "engine/ui/html/ListSettings.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TagTables.h"
#include "engine/ui/html/TextAlign.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/WordSettings.h"

#include <unordered_map>

namespace F2::html {

namespace {

using Setter = void (*)(StyleClass& style, std::string_view value);

template <int Side> void setMarginSide(StyleClass& style, std::string_view value) {
    style.dimensions()->margin()->setSide(Side, value, true);
}
template <int Side> void setPaddingSide(StyleClass& style, std::string_view value) {
    style.dimensions()->padding()->setSide(Side, value, false);
}
template <int Side> void setBorderSide(StyleClass& style, std::string_view value) {
    style.setBorderSide(Side, value);
}

const std::unordered_map<std::string_view, Setter>& properties() {
    static const std::unordered_map<std::string_view, Setter> table = {
        {"width", [](StyleClass& s, std::string_view v) { s.dimensions()->content()->setWidth(v); }},
        {"height", [](StyleClass& s, std::string_view v) { s.dimensions()->content()->setHeight(v); }},
        {"display", [](StyleClass& s, std::string_view v) { s.setDisplay(v); }},
        {"color", [](StyleClass& s, std::string_view v) { s.color()->parse(v); }},
        {"background", [](StyleClass& s, std::string_view v) { s.background()->parse(v); }},
        {"margin", [](StyleClass& s, std::string_view v) { s.dimensions()->margin()->setAll(v, true); }},
        {"margin-top", &setMarginSide<StyleEdge::kTop>},
        {"margin-right", &setMarginSide<StyleEdge::kRight>},
        {"margin-bottom", &setMarginSide<StyleEdge::kBottom>},
        {"margin-left", &setMarginSide<StyleEdge::kLeft>},
        {"padding", [](StyleClass& s, std::string_view v) { s.dimensions()->padding()->setAll(v, false); }},
        {"padding-top", &setPaddingSide<StyleEdge::kTop>},
        {"padding-right", &setPaddingSide<StyleEdge::kRight>},
        {"padding-bottom", &setPaddingSide<StyleEdge::kBottom>},
        {"padding-left", &setPaddingSide<StyleEdge::kLeft>},
        {"border", [](StyleClass& s, std::string_view v) { s.setBorder(v); }},
        {"border-top", &setBorderSide<StyleEdge::kTop>},
        {"border-right", &setBorderSide<StyleEdge::kRight>},
        {"border-bottom", &setBorderSide<StyleEdge::kBottom>},
        {"border-left", &setBorderSide<StyleEdge::kLeft>},
        {"line-height", [](StyleClass& s, std::string_view v) { s.line()->parse(v); }},
        {"text-align", [](StyleClass& s, std::string_view v) { s.textAlign()->parse(v); }},
        {"vertical-align", [](StyleClass& s, std::string_view v) { s.verticalAlign()->parse(v); }},
        {"font-size", [](StyleClass& s, std::string_view v) { s.font()->parseSize(v); }},
        {"font-weight", [](StyleClass& s, std::string_view v) { s.font()->parseWeight(v); }},
        {"text-decoration", [](StyleClass& s, std::string_view v) { s.font()->parseDecoration(v); }},
        {"cursor", [](StyleClass& s, std::string_view v) { s.cursor()->parse(v); }},
        {"word-wrap", [](StyleClass& s, std::string_view v) { s.wordSettings()->parse(v); }},
        {"list-style-type", [](StyleClass& s, std::string_view v) { s.list()->parse(v); }},
    };
    return table;
}

Setter findSetter(std::string_view name) {
    const auto& table = properties();
    const auto found = table.find(name);
    if (found != table.end())
        return found->second;
    if (DebugSwitches::unsupportedNames())
        getLogger().error("Unsupported style: {}", name);
    return nullptr;
}

enum class States { Both, HoverOnly };

// Each pair into state 0 and then state 1 (or state 1 alone) before the next pair.
void applyPairs(TagBase& tag, const PropertyMap& pairs, States states) {
    for (const auto& [name, value] : pairs) {
        if (name.empty())
            continue;
        const Setter setter = findSetter(name);
        if (!setter)
            continue;
        if (states == States::HoverOnly) {
            setter(tag.editStyle(1), value);
            continue;
        }
        for (int state = 0; state < tag.styleCount(); ++state)
            setter(*tag.styleAt(state), value);
    }
}

} // namespace

bool applyStyleProperty(StyleClass& style, std::string_view name, std::string_view value) {
    const Setter setter = findSetter(name);
    if (!setter)
        return false;
    setter(style, value);
    return true;
}

void applyStyles(TagBase& tag, const PropertyMap* inlineStyles, const CssSelector& classes) {
    if (const PropertyMap* defaults = defaultTagStyles(tag.tagType()))
        applyPairs(tag, *defaults, States::Both);
    if (const PropertyMap* hover = hoverTagStyles(tag.tagType()))
        applyPairs(tag, *hover, States::HoverOnly);
    applyStructureRules(tag);
    const std::string& name = tagName(tag.tagType());
    applyPairs(tag, classes.findClass("*"), States::Both);
    applyPairs(tag, classes.findClass(name), States::Both);
    applyPairs(tag, classes.findClass(name + ":hover"), States::HoverOnly);
    if (!tag.className().empty()) {
        applyPairs(tag, classes.findClass(tag.className()), States::Both);
        applyPairs(tag, classes.findClass(tag.className() + ":hover"), States::HoverOnly);
    }
    if (inlineStyles)
        applyPairs(tag, *inlineStyles, States::Both);
}

} // namespace F2::html
