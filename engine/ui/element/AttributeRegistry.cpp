#include "engine/ui/element/AttributeRegistry.h"

#include "engine/renderer/Color.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/text/StringUtils.h"
#include "engine/text/UString.h"
#include "engine/ui/element/AppModelBinding.h"
#include "engine/ui/element/ClickableHandlers.h"
#include "engine/ui/element/IMarkupValue.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/widgets/LayoutKeywords.h"
#include "engine/ui/widgets/TabRecord.h"
#include "engine/ui/widgets/UIBoxShadow.h"

#include <cmath>
#include <cstdio>
#include <fmt/format.h>

namespace F2 {

namespace {

std::string str(std::string_view value) {
    return std::string(value);
}

bool boolean(std::string_view value) {
    return stringToBool(value);
}

float number(std::string_view value) {
    return stringToFloat(str(value).c_str());
}

int integer(std::string_view value) {
    return stringToInt(str(value).c_str());
}

std::string text(float value) {
    return fmt::format("{}", value);
}

std::string text(int value) {
    return fmt::format("{}", value);
}

std::string text(bool value) {
    return value ? "true" : "false";
}

std::string fixed(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

std::string hexColor(float r, float g, float b, float a, bool withAlpha) {
    auto byte = [](float v) {
        const float clamped = v > 1.0f ? 1.0f : v;
        return clamped < 0.0f ? 0u : static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
    };
    return "#" + (withAlpha ? colorToHexRGBA(byte(r), byte(g), byte(b), byte(a))
                            : colorToHexRGB(byte(r), byte(g), byte(b)));
}

// The free-axis rule of markup positions: the parent's arrangement and the element's alignment leave the axis
// to the element.
bool xLeftToElement(UIElement* element) {
    return element->isXFree();
}

bool yLeftToElement(UIElement* element) {
    return element->isYFree();
}

bool setPosition(UIElement* e, std::string_view value, bool horizontal) {
    const auto alignment = static_cast<Alignment>(parseAlignment(value));
    if (horizontal) {
        if (alignment != e->horizontalAlignment()) {
            e->setHorizontalAlignment(alignment);
            if (alignment == AlignFixed)
                e->invalidateLayout();
        }
        if (e->effectiveHorizontalAlignment() != AlignFixed)
            return true;
        if (!e->parent() || xLeftToElement(e))
            e->setX(static_cast<float>(integer(value)));
    } else {
        if (alignment != e->verticalAlignment())
            e->setVerticalAlignment(alignment);
        if (e->effectiveVerticalAlignment() != AlignFixed)
            return true;
        if (!e->parent() || yLeftToElement(e))
            e->setY(static_cast<float>(integer(value)));
    }
    return true;
}

bool setSize(UIElement* e, std::string_view value, bool horizontal) {
    const auto mode = static_cast<SizeMode>(parseSizeMode(value));
    const SizeMode current = horizontal ? e->widthMode() : e->heightMode();
    if (mode != current) {
        if (horizontal)
            e->setWidthMode(mode);
        else
            e->setHeightMode(mode);
    }
    if (mode != SizeFixed)
        return true;
    if (value.find('%') != std::string_view::npos) {
        const float percent = number(value);
        if (horizontal)
            e->setPercentWidth(percent);
        else
            e->setPercentHeight(percent);
        return true;
    }
    const std::string trimmed = trimWhitespace(value);
    if (trimmed.compare(0, 7, "stretch") == 0) {
        const float factor = stringToFloat(trimmed.c_str() + 7);
        if (horizontal)
            e->setStretchWidth(factor);
        else
            e->setStretchHeight(factor);
        return true;
    }
    const auto size = static_cast<float>(stringToInt(trimmed.c_str()));
    if (horizontal)
        e->setWidth(size);
    else
        e->setHeight(size);
    return true;
}

std::string sizeText(UIElement* e, bool horizontal) {
    const SizeMode mode = horizontal ? e->widthMode() : e->heightMode();
    if (mode == SizeStretch)
        return fmt::format("stretch {}", horizontal ? e->stretchWidth() : e->stretchHeight());
    if (mode != SizeFixed)
        return sizeModeName(mode);
    const float percent = horizontal ? e->percentWidth() : e->percentHeight();
    if (!std::isnan(percent) && std::fabs(percent) >= UIElement::kEpsilon)
        return fmt::format("{}%", percent);
    return fixed(horizontal ? e->getWidth() : e->getHeight());
}

std::string positionText(UIElement* e, bool horizontal) {
    const Alignment alignment =
        horizontal ? e->effectiveHorizontalAlignment() : e->effectiveVerticalAlignment();
    if (alignment != AlignFixed)
        return alignmentName(alignment);
    return fixed(horizontal ? e->getX() : e->getY());
}

bool applyAttributeBundle(std::string_view name, UIElement* element, std::string_view value) {
    const auto& apply = UIElement::styleHooks().applyBundle;
    return apply ? apply(name, element, value) : false;
}

} // namespace

std::uint32_t AttributeRegistry::key(std::string_view name) {
    std::uint32_t hash = 0x811c9dc5u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

void AttributeRegistry::registerAttribute(const char* name, std::size_t length, AttributeSetter setter,
                                          AttributeGetter getter) {
    m_entries.emplace(key(std::string_view(name, length)), Entry{setter, getter});
}

bool AttributeRegistry::set(std::string_view name, UIElement* element, std::string_view value) const {
    // Attributes write fields that setters do not guard, in every class's table; any of them may change what
    // is drawn.
    UIElement::invalidateDrawing();
    const auto it = m_entries.find(key(name));
    if (it != m_entries.end())
        return it->second.setter ? it->second.setter(element, value) : false;
    return fallbackSetter ? fallbackSetter(name, element, value) : false;
}

std::string AttributeRegistry::get(std::string_view name, UIElement* element) const {
    const auto it = m_entries.find(key(name));
    if (it != m_entries.end())
        return it->second.getter ? it->second.getter(element) : std::string();
    return fallbackGetter ? fallbackGetter(name, element) : std::string();
}

AttributeRegistry& AttributeRegistry::instance() {
    static AttributeRegistry* registry = [] {
        auto* created = new AttributeRegistry();
        created->registerAll();
        return created;
    }();
    return *registry;
}

bool AttributeRegistry::setOnElement(std::string_view name, UIElement* element, std::string_view value) {
    return instance().set(name, element, value);
}

std::string AttributeRegistry::getFromElement(std::string_view name, UIElement* element) {
    return instance().get(name, element);
}

std::string elementAttribute(UIElement* element, std::string_view name) {
    return element ? AttributeRegistry::instance().get(name, element) : std::string();
}

void AttributeRegistry::registerAll() {
    using E = UIElement*;
    using V = std::string_view;
    auto add = [this](std::string_view name, AttributeSetter setter, AttributeGetter getter) {
        registerAttribute(name, setter, getter);
    };

    add(
        "class",
        [](E e, V v) {
            e->setClassString(str(v));
            return true;
        },
        [](E e) { return e->className().str(); });
    add(
        "x", [](E e, V v) { return setPosition(e, v, true); }, [](E e) { return positionText(e, true); });
    add(
        "y", [](E e, V v) { return setPosition(e, v, false); }, [](E e) { return positionText(e, false); });
    add(
        "w", [](E e, V v) { return setSize(e, v, true); }, [](E e) { return sizeText(e, true); });
    add(
        "h", [](E e, V v) { return setSize(e, v, false); }, [](E e) { return sizeText(e, false); });
    add(
        "minWidth",
        [](E e, V v) {
            e->setMinWidth(static_cast<float>(integer(v)));
            return true;
        },
        [](E e) { return text(e->minWidth()); });
    add(
        "minHeight",
        [](E e, V v) {
            e->setMinHeight(static_cast<float>(integer(v)));
            return true;
        },
        [](E e) { return text(e->minHeight()); });
    add(
        "maxWidth",
        [](E e, V v) {
            e->setMaxWidth(static_cast<float>(integer(v)));
            return true;
        },
        [](E e) { return text(e->maxWidth()); });
    add(
        "maxHeight",
        [](E e, V v) {
            e->setMaxHeight(static_cast<float>(integer(v)));
            return true;
        },
        [](E e) { return text(e->maxHeight()); });
    add(
        "fullscreen",
        [](E e, V v) {
            if (!boolean(v))
                return true;
            if (!e->parent() || xLeftToElement(e))
                e->setX(0.0f);
            if (!e->parent() || yLeftToElement(e))
                e->setY(0.0f);
            e->setWidthMode(SizeFullscreen);
            e->setHeightMode(SizeFullscreen);
            for (int id : {PropertyX, PropertyY, PropertyWidth, PropertyHeight})
                e->completeTransitionOf(id);
            return true;
        },
        [](E e) { return text(e->widthMode() == SizeFullscreen && e->heightMode() == SizeFullscreen); });
    add(
        "bg",
        [](E e, V v) {
            e->setBackground(v);
            return true;
        },
        [](E e) { return e->backgroundName(); });
    add(
        "bgMask",
        [](E e, V v) {
            e->setBackgroundMask(str(v));
            return true;
        },
        [](E e) { return e->maskName(); });
    add(
        "margin",
        [](E e, V v) {
            const MarginList m = parseMargins(v);
            e->setMarginLeft(m.left);
            e->setMarginRight(m.right);
            e->setMarginTop(m.top);
            e->setMarginBottom(m.bottom);
            return true;
        },
        [](E e) {
            const auto m = e->getMargins();
            return formatMargins(m.left, m.top, m.right, m.bottom);
        });
    add(
        "marginVertical",
        [](E e, V v) {
            e->setMarginVertical(number(v));
            return true;
        },
        [](E e) { return text(e->getMargins().top); });
    add(
        "marginHorizontal",
        [](E e, V v) {
            e->setMarginHorizontal(number(v));
            return true;
        },
        [](E e) { return text(e->getMargins().left); });
    add(
        "marginLeft",
        [](E e, V v) {
            e->setMarginLeft(number(v));
            return true;
        },
        [](E e) { return text(e->getMargins().left); });
    add(
        "marginRight",
        [](E e, V v) {
            e->setMarginRight(number(v));
            return true;
        },
        [](E e) { return text(e->getMargins().right); });
    add(
        "marginTop",
        [](E e, V v) {
            e->setMarginTop(number(v));
            return true;
        },
        [](E e) { return text(e->getMargins().top); });
    add(
        "marginBottom",
        [](E e, V v) {
            e->setMarginBottom(number(v));
            return true;
        },
        [](E e) { return text(e->getMargins().bottom); });
    add(
        "contentalign",
        [](E e, V v) {
            e->setContentAlign(static_cast<ContentAlign>(parseContentAlign(v)));
            return true;
        },
        [](E e) { return contentAlignName(e->contentAlign()); });
    add(
        "font",
        [](E e, V v) {
            e->setFont(MVRenderer::instance()->getFont(str(v), 0.0f));
            return true;
        },
        [](E e) {
            const TextLayout* layout = e->textLayoutIfAny();
            return layout && layout->font() ? layout->font()->name() : std::string();
        });
    add(
        "fontScale",
        [](E e, V v) {
            e->setFontScale(number(v));
            return true;
        },
        [](E e) { return text(e->fontScale()); });
    add(
        "kerning",
        [](E e, V v) {
            const bool on = boolean(v);
            if (on && !e->textLayoutIfAny())
                return true;
            e->textLayout().setKerning(on);
            return true;
        },
        [](E e) { return text(!e->textLayoutIfAny() || e->textLayoutIfAny()->kerning()); });
    add(
        "shader",
        [](E e, V v) {
            e->setShader(str(v));
            return true;
        },
        [](E e) { return e->effectName(); });
    add(
        "color",
        [](E e, V v) {
            e->setColorValue(v, false);
            return true;
        },
        [](E e) { return hexColor(e->red(), e->green(), e->blue(), e->alpha(), true); });
    add(
        "colorRGB",
        [](E e, V v) {
            e->setColorValue(v, true);
            return true;
        },
        [](E e) { return hexColor(e->red(), e->green(), e->blue(), e->alpha(), false); });
    add(
        "alpha",
        [](E e, V v) {
            e->setAlpha(number(v));
            return true;
        },
        [](E e) { return text(e->alpha()); });
    add(
        "text",
        [](E e, V v) {
            e->setTextLocKey(std::string());
            e->setText(UString::fromUtf8(str(v)));
            return true;
        },
        [](E e) { return e->text(); });
    add(
        "textLoc",
        [](E e, V v) {
            e->setTextLocKey(str(v));
            return true;
        },
        [](E e) { return e->textLocKey(); });
    add(
        "textOrLoc",
        [](E e, V v) {
            e->setTextLoc(str(v));
            return true;
        },
        [](E e) {
            const std::string key = e->textLocKey();
            return key.empty() ? e->text() : key;
        });
    add(
        "scroll",
        [](E e, V v) {
            e->setClipChildren(true);
            const bool both = v == "full" || v == "both" || v == "all";
            e->setScrollDirections(e->scrollsHorizontally() || both || v == "horizontal",
                                   e->scrollsVertically() || both || v == "vertical");
            return true;
        },
        [](E e) -> std::string {
            if (e->scrollsHorizontally() && e->scrollsVertically())
                return "both";
            if (e->scrollsVertically())
                return "vertical";
            if (e->scrollsHorizontally())
                return "horizontal";
            return "none";
        });
    add(
        "scrollAlign",
        [](E e, V v) {
            e->setScrollAlign(static_cast<Alignment>(parseAlignment(v)));
            return true;
        },
        [](E e) { return alignmentName(e->scrollAlign()); });
    add(
        "angle",
        [](E e, V v) {
            e->setAngle(number(v));
            return true;
        },
        [](E e) { return text(e->angle()); });
    add(
        "angleX",
        [](E e, V v) {
            e->setAngleX(number(v));
            return true;
        },
        [](E e) { return text(e->angleX()); });
    add(
        "angleY",
        [](E e, V v) {
            e->setAngleY(number(v));
            return true;
        },
        [](E e) { return text(e->angleY()); });
    add(
        "pivotX",
        [](E e, V v) {
            e->setPivot(number(v), e->pivotSaved() ? e->savedPivot().second : 0.0f);
            return true;
        },
        [](E e) { return text(e->pivotSaved() ? e->savedPivot().first : 0.0f); });
    add(
        "pivotY",
        [](E e, V v) {
            e->setPivot(e->pivotSaved() ? e->savedPivot().first : 0.0f, number(v));
            return true;
        },
        [](E e) { return text(e->pivotSaved() ? e->savedPivot().second : 0.0f); });
    add(
        "scale",
        [](E e, V v) {
            e->setScaleX(number(v));
            e->setScaleY(number(v));
            return true;
        },
        [](E e) { return text(e->scaleX()); });
    add(
        "scaleX",
        [](E e, V v) {
            e->setScaleX(number(v));
            return true;
        },
        [](E e) { return text(e->scaleX()); });
    add(
        "scaleY",
        [](E e, V v) {
            e->setScaleY(number(v));
            return true;
        },
        [](E e) { return text(e->scaleY()); });
    add(
        "maxLines",
        [](E e, V v) {
            e->setMaxLines(integer(v));
            return true;
        },
        [](E e) { return text(e->maxLines()); });
    add(
        "multiline",
        [](E e, V v) {
            e->setMaxLines(v == "true" ? 20 : 1);
            return true;
        },
        [](E e) { return text(e->maxLines() > 1); });
    add(
        "isVisible",
        [](E e, V v) {
            e->setVisible(boolean(v));
            return true;
        },
        [](E e) { return text(e->isVisible()); });
    add(
        "isEnabled",
        [](E e, V v) {
            e->setEnabled(boolean(v));
            return true;
        },
        [](E e) { return text(e->isEnabled()); });
    add(
        "cursor", [](E e, V v) { return applyCursorAttribute(e, v); }, [](E) { return std::string(); });
    add(
        "click-sound", [](E e, V v) { return applyClickSoundAttribute(e, v); },
        [](E) { return std::string(); });
    add(
        "opacity",
        [](E e, V v) {
            e->setOpacity(number(v));
            return true;
        },
        [](E e) { return text(e->opacity()); });
    add(
        "tooltip",
        [](E e, V v) {
            e->tooltip().text = str(v);
            return true;
        },
        [](E e) { return e->tooltipIfAny() ? e->tooltipIfAny()->text : std::string(); });
    add(
        "tooltipText",
        [](E e, V v) {
            e->tooltip().text = str(v);
            e->tooltip().textIsKey = false;
            return true;
        },
        [](E e) { return e->tooltipIfAny() ? e->tooltipIfAny()->text : std::string(); });
    add(
        "tooltipStyle",
        [](E e, V v) {
            const bool created = !e->tooltipIfAny();
            e->tooltip().style = str(v);
            if (created)
                e->tooltip().automatic = e->elisionTooltip();
            return true;
        },
        [](E e) { return e->tooltipIfAny() ? e->tooltipIfAny()->style : std::string(); });
    add(
        "textAlign",
        [](E e, V v) {
            e->setTextAlign(v);
            return true;
        },
        [](E e) -> std::string {
            static const char* names[] = {"left", "right", "center", "justify"};
            const int a = e->textLayoutIfAny() ? e->textLayoutIfAny()->horizontalAlignment() : 0;
            return a >= 0 && a < 4 ? names[a] : "left";
        });
    add(
        "verticalTextAlign",
        [](E e, V v) {
            const int a = v == "top" ? 0 : v == "middle" ? 1 : v == "bottom" ? 2 : -1;
            if (a >= 0)
                e->textLayout().setVerticalAlignment(a);
            return true;
        },
        [](E e) -> std::string {
            static const char* names[] = {"top", "middle", "bottom"};
            const int a = e->textLayoutIfAny() ? e->textLayoutIfAny()->verticalAlignment() : 0;
            return a >= 0 && a < 3 ? names[a] : "top";
        });
    add(
        "textMargin",
        [](E e, V v) {
            const MarginList m = parseMargins(v);
            e->setTextMargins(m.left, m.top, m.right, m.bottom);
            return true;
        },
        [](E e) {
            const auto m = e->textMargins();
            return formatMargins(m.left, m.top, m.right, m.bottom);
        });
    add(
        "textMarginVertical",
        [](E e, V v) {
            const auto m = e->textMargins();
            e->setTextMargins(m.left, number(v), m.right, number(v));
            return true;
        },
        [](E e) { return text(e->textMargins().top); });
    add(
        "textMarginHorizontal",
        [](E e, V v) {
            const auto m = e->textMargins();
            e->setTextMargins(number(v), m.top, number(v), m.bottom);
            return true;
        },
        [](E e) { return text(e->textMargins().left); });
    add(
        "textMarginLeft",
        [](E e, V v) {
            const auto m = e->textMargins();
            e->setTextMargins(number(v), m.top, m.right, m.bottom);
            return true;
        },
        [](E e) { return text(e->textMargins().left); });
    add(
        "textMarginRight",
        [](E e, V v) {
            const auto m = e->textMargins();
            e->setTextMargins(m.left, m.top, number(v), m.bottom);
            return true;
        },
        [](E e) { return text(e->textMargins().right); });
    add(
        "textMarginTop",
        [](E e, V v) {
            const auto m = e->textMargins();
            e->setTextMargins(m.left, number(v), m.right, m.bottom);
            return true;
        },
        [](E e) { return text(e->textMargins().top); });
    add(
        "textMarginBottom",
        [](E e, V v) {
            const auto m = e->textMargins();
            e->setTextMargins(m.left, m.top, m.right, number(v));
            return true;
        },
        [](E e) { return text(e->textMargins().bottom); });
    add(
        "elisionMode",
        [](E e, V v) {
            e->setElisionMode(v);
            return true;
        },
        [](E e) -> std::string {
            const int mode = e->textLayoutIfAny() ? e->textLayoutIfAny()->elisionMode() : 0;
            return mode == 1 ? "end" : mode == 2 ? "middle" : "none";
        });
    add(
        "wordWrap",
        [](E e, V v) {
            e->textLayout().setWordWrap(v == "true");
            return true;
        },
        [](E e) { return text(e->textLayoutIfAny() && e->textLayoutIfAny()->wordWrap()); });
    add(
        "zindex",
        [](E e, V v) {
            e->setZIndex(integer(v));
            return true;
        },
        [](E e) { return text(e->zIndex()); });
    add(
        "isSolid",
        [](E e, V v) {
            e->setSolid(boolean(v));
            return true;
        },
        [](E e) { return text(e->isSolid()); });
    add(
        "tabStop",
        [](E e, V v) {
            e->tabRecord().tabStop = boolean(v);
            return true;
        },
        [](E e) { return text(e->tabRecordIfAny() && e->tabRecordIfAny()->tabStop); });
    add(
        "tabIndex",
        [](E e, V v) {
            e->tabRecord().tabIndex = integer(v);
            return true;
        },
        [](E e) { return text(e->tabRecordIfAny() ? e->tabRecordIfAny()->tabIndex : -1); });
    add(
        "acceptButton",
        [](E e, V v) {
            e->tabRecord().role = boolean(v) ? TabRecord::Accept : TabRecord::NoRole;
            return true;
        },
        [](E e) { return text(e->tabRecordIfAny() && e->tabRecordIfAny()->role == TabRecord::Accept); });
    add(
        "cancelButton",
        [](E e, V v) {
            e->tabRecord().role = boolean(v) ? TabRecord::Cancel : TabRecord::NoRole;
            return true;
        },
        [](E e) { return text(e->tabRecordIfAny() && e->tabRecordIfAny()->role == TabRecord::Cancel); });
    add(
        "boxShadow",
        [](E e, V v) {
            e->setBoxShadow(v);
            return true;
        },
        [](E e) { return e->boxShadow() ? e->boxShadow()->source() : std::string(); });
    add(
        "renderAfterChildren",
        [](E e, V v) {
            e->setRenderAfterChildren(boolean(v));
            return true;
        },
        [](E e) { return text(e->renderAfterChildren()); });
    add(
        "textSelectable",
        [](E e, V v) {
            e->setTextSelectable(boolean(v));
            return true;
        },
        [](E e) { return text(e->isTextSelectable()); });
    add(
        "textSelectionColor",
        [](E e, V v) {
            e->setTextSelectionColor(parseColorString(v));
            return true;
        },
        [](E e) {
            const Color c = e->textSelectionColor();
            return "#" + colorToHexRGBA(c.r, c.g, c.b, c.a);
        });
    add(
        "selectionContainer",
        [](E e, V v) {
            e->setSelectionContainer(boolean(v));
            return true;
        },
        [](E e) { return text(e->isSelectionContainer()); });
    add(
        "classes",
        [](E e, V v) {
            e->setClassesAttribute(v);
            return true;
        },
        [](E e) {
            std::string joined;
            for (const InternedName& name : e->styleClasses())
                joined += (joined.empty() ? "" : " ") + name.str();
            return joined;
        });
    add(
        "enabled",
        [](E e, V v) {
            e->setEnabled(boolean(v));
            return true;
        },
        [](E e) { return text(e->isEnabled()); });
    add(
        "clipChildren",
        [](E e, V v) {
            e->setClipChildren(boolean(v));
            return true;
        },
        [](E e) { return text(e->clipChildren()); });
    add(
        "lineSpacing",
        [](E e, V v) {
            const float spacing = number(v);
            if (spacing > 0.0f)
                e->textLayout().setLineSpacing(spacing);
            return true;
        },
        [](E e) {
            return e->textLayoutIfAny() ? text(e->textLayoutIfAny()->lineSpacing()) : std::string("1");
        });
    add(
        "elisionTextTooltip",
        [](E e, V v) {
            const bool on = boolean(v);
            e->setElisionTooltip(on);
            e->tooltip().automatic = on;
            return true;
        },
        [](E e) { return text(e->elisionTooltip()); });
    add(
        "transition",
        [](E e, V v) {
            e->setTransitions(v);
            return true;
        },
        [](E) { return std::string(); });
    add(
        "styleSheet",
        [](E e, V v) {
            e->setStyleSheetPath(str(v));
            return true;
        },
        [](E e) { return e->styleSheetPath(); });
    add(
        "name",
        [](E e, V v) {
            e->setNameString(str(v));
            return true;
        },
        [](E e) { return e->name().str(); });
    add(
        "bindAppModel",
        [](E e, V v) {
            const std::shared_ptr<ModelBase> model = findAppModel(str(v));
            const ModelIndex root = model ? model->index(0, 0) : ModelIndex();
            if (!root.isValid()) {
                e->unbindModel();
                return true;
            }
            const UIElement::AppModelBinding* binding = e->appModelBinding();
            if (binding && binding->boundIndex() == root && binding->subscribed())
                return true;
            e->bindModel(root, true);
            return true;
        },
        [](E) { return std::string(); });
    fallbackSetter = &applyAttributeBundle;
}

// --- The element's side
// ----------------------------------------------------------------------------------------

bool UIElement::setAttribute(std::string_view name, std::string_view value) {
    return AttributeRegistry::instance().set(name, this, value);
}

std::string UIElement::getAttribute(const std::string& name) const {
    // Getters may lay the element out first.
    return AttributeRegistry::instance().get(name, const_cast<UIElement*>(this));
}

bool UIElement::applyAttributeText(std::string_view name, std::string_view value) {
    invalidateDrawing();
    if (m_binding)
        m_binding->removeBinding(name);
    if (!value.empty() && value.front() == '@' && styleHooks().themeText) {
        const std::string themed = styleHooks().themeText(value.substr(1));
        return setAttribute(name, themed);
    }
    return setAttribute(name, value);
}

void UIElement::applyMarkupAttribute(std::string_view name,
                                     const std::shared_ptr<const IMarkupValue>& value) {
    if (!value)
        return;
    if (value->hasModelBinding()) {
        setBoundValue(std::string(name), value);
        return;
    }
    applyAttributeText(name, value->toString());
}

void UIElement::setBoxShadow(std::string_view text) {
    if (m_boxShadow && m_boxShadow->source() == text)
        return;
    invalidateDrawing();
    auto shadow = std::make_unique<UIBoxShadow>(text);
    if (shadow->valid())
        m_boxShadow = std::move(shadow);
    else
        m_boxShadow.reset();
}

} // namespace F2
