#include "engine/ui/traderoom/UIBox.h"

#include "engine/text/StringUtils.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/element/AttributeRegistry.h"

#include <charconv>
#include <cmath>

namespace F2 {

namespace {

constexpr float kTolerance = 2.3841858e-7f; // 2^-22

UIBox* boxOf(UIElement* element) {
    return static_cast<UIBox*>(element);
}

// A decimal integer filling the whole text.
bool readInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// Splits "level:value|level:value" into its two-part items; other items are skipped.
template <class F> void forEachLevelItem(std::string_view text, F&& take) {
    for (const std::string& item : splitString(text, "|")) {
        const std::vector<std::string> parts = splitString(item, ":");
        int level = 0;
        if (parts.size() != 2 || !readInt(parts[0], level))
            continue;
        take(level, parts[1]);
    }
}

} // namespace

UIBox::UIBox() = default;
UIBox::~UIBox() = default;

void UIBox::parseSizes(std::string_view text) {
    m_sizes.clear();
    forEachLevelItem(text, [this](int level, const std::string& value) {
        int size = 0;
        if (!readInt(value, size) || size < 0)
            return;
        m_sizes[level] = size;
        m_hasSizes = true;
    });
}

void UIBox::parseMargins(std::string_view text) {
    m_levelMargins.clear();
    forEachLevelItem(text, [this](int level, const std::string& value) {
        m_levelMargins[level] = F2::parseMargins(value);
    });
}

void UIBox::fillFromTemplate(const std::string& parameters, const std::string& templateName) {
    UIBuilder* builder = UIBuilder::instance();
    if (!builder->hasTemplate(templateName))
        return;
    builder->applyTemplateRootStyle(templateName, this);
    if (parameters.empty())
        builder->parser().buildFromTemplate(this, templateName, false);
    else
        builder->parser().buildFromText(this, "~" + templateName + "(" + parameters + "){}");
    setParentAxis(axis());
}

bool UIBox::animates() const {
    return m_isAnimated && sizeModeAlong(layoutAxis()) == SizeFixed;
}

SizeMode UIBox::sizeModeAlong(int axis) const {
    return axis == kAxisHorizontal ? widthMode() : heightMode();
}

void UIBox::setSizeAlong(int axis, float size) {
    const SizeMode mode = sizeModeAlong(axis);
    const bool minimum = mode == SizeFill || mode == SizeStretch;
    if (axis == kAxisVertical) {
        if (minimum)
            setMinHeight(size);
        else
            setHeight(size);
    } else if (axis == kAxisHorizontal) {
        if (minimum)
            setMinWidth(size);
        else
            setWidth(size);
    }
}

float UIBox::currentSizeAlong(int axis) {
    return axis == kAxisHorizontal ? getWidth() : getHeight();
}

int UIBox::sizeLookup(const LevelSizes& map, int level) {
    auto it = map.upper_bound(level);
    if (it == map.begin())
        return 0;
    return std::prev(it)->second;
}

MarginList UIBox::marginsLookup(int level) const {
    auto it = m_levelMargins.upper_bound(level);
    if (it == m_levelMargins.begin()) {
        const Margins current = getMargins();
        return {current.left, current.top, current.right, current.bottom};
    }
    return std::prev(it)->second;
}

void UIBox::applyLevelMargins(int level) {
    const MarginList wanted = marginsLookup(level);
    const Margins current = getMargins();
    if (std::fabs(wanted.left - current.left) > kTolerance ||
        std::fabs(wanted.top - current.top) > kTolerance ||
        std::fabs(wanted.right - current.right) > kTolerance ||
        std::fabs(wanted.bottom - current.bottom) > kTolerance)
        setMargins(wanted.left, wanted.top, wanted.right, wanted.bottom);
}

void UIBox::clearMargins() {
    setMargins(0.0f, 0.0f, 0.0f, 0.0f);
}

float UIBox::marginsOn(const MarginList& margins, int axis) {
    if (axis == kAxisVertical)
        return margins.top + margins.bottom;
    if (axis == kAxisHorizontal)
        return margins.left + margins.right;
    return 0.0f;
}

AttributeRegistry& UIBox::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "sizes", [](UIElement* e, std::string_view v) { return boxOf(e)->parseSizes(v), true; },
            [](UIElement*) { return std::string(); });
        created->registerAttribute(
            "margins", [](UIElement* e, std::string_view v) { return boxOf(e)->parseMargins(v), true; },
            [](UIElement*) { return std::string(); });
        created->registerAttribute(
            "skipSizes",
            [](UIElement* e, std::string_view v) { return boxOf(e)->setSkipSizes(stringToBool(v)), true; },
            [](UIElement* e) { return std::string(boxOf(e)->skipSizes() ? "true" : "false"); });
        created->registerAttribute(
            "isBlockHidden",
            [](UIElement* e, std::string_view v) { return boxOf(e)->setBlockHidden(stringToBool(v)), true; },
            [](UIElement* e) { return std::string(boxOf(e)->hidden() ? "true" : "false"); });
        created->registerAttribute(
            "isAnimated",
            [](UIElement* e, std::string_view v) { return boxOf(e)->setAnimated(stringToBool(v)), true; },
            [](UIElement* e) { return std::string(boxOf(e)->animates() ? "true" : "false"); });
        return created;
    }();
    return *table;
}

bool UIBox::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIBox::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIBox*>(this));
}

} // namespace F2
