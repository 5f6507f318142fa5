// The catalogue of built-in style classes: colours and attribute texts of the current theme by class name,
// with the frames, links, panels, scroll areas, inputs and buttons that do more.
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/ClickableHandlers.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/StyleBuilders.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/UIScrollBar.h"

namespace F2 {

namespace {

using Theme = std::shared_ptr<VozThemeData>;
using ColorField = Color VozThemeData::*;
using TextField = std::string VozThemeData::*;

std::string hexOf(const Color& color) {
    return colorToHexRGB(color.r, color.g, color.b);
}

void applyText(UIElement* element, const std::string& text) {
    UIElement::applyStyleText(element, text);
}

// A frame: its texts, and default click, drag and pointer-move handlers that consume what nothing inside
// handles.
void styleFrame(UIElement* e, std::initializer_list<const std::string*> before, const std::string* after) {
    if (!e)
        return;
    for (const std::string* text : before)
        applyText(e, *text);
    UIElement::EventHandlers& events = e->events();
    if (events.click.empty())
        events.click.set([](UIElement*) { return true; });
    if (events.drag.empty())
        swallowPointerDrags(e);
    if (events.pointerMove.empty())
        swallowPointerMoves(e);
    if (after)
        applyText(e, *after);
}

void linkHovers(UIElement* e) {
    e->events().pointerMove.set([](UIElement* element, float, float) {
        element->setAlpha(0.75f);
        return false;
    });
    e->events().pointerLeave.set([](UIElement* element) {
        element->setAlpha(1.0f);
        return false;
    });
    installClickableHandlers(e);
}

void colourAll(UIElement* root, std::string_view className, const Color& color) {
    for (UIElement* element : root->findAllByClass(className))
        setElementColor(element, color);
}

void styleScrollArea(UIElement* e, const std::string& templateName) {
    UIElement* parent = e ? e->parent() : nullptr;
    if (!parent)
        return;
    if (!e->verticalScrollBar()) {
        auto* bar = new UIScrollBar(UIScrollBar::Vertical);
        const std::string name = templateName.empty() ? std::string("scroll_bar_vertical") : templateName;
        bar->setTemplateName(name);
        // The builder, made here if need be, builds the bar's parts.
        UIBuilder::instance();
        bar->buildParts();
        bar->events().click.set([](UIElement*) { return true; });
        ThemeManager::styleScrollBar(bar);
        parent->appendChild(bar);
        e->attachScrollBar(bar);
        return;
    }
    if (UIElement* part = findPart(parent, "scroll_bar"))
        ThemeManager::styleScrollBar(part->parent());
}

void setFocusAlpha(UIElement* e, float unfocused) {
    e->setAlpha(UIElement::focusedElement() == e ? 1.0f : unfocused);
}

} // namespace

void registerButtonStyleClasses(ThemeManager& manager, const Theme& theme,
                                const std::function<void(const std::string&, ThemeManager::StyleClass)>& add);

void registerBuiltInStyleClasses(ThemeManager& manager, const Theme& theme) {
    auto add = [&manager](const std::string& name, ThemeManager::StyleClass function) {
        manager.addStyleClass(name, std::move(function));
    };
    const Theme t = theme;
    auto colour = [&add, t](const char* name, ColorField field) {
        add(name, [t, field](UIElement* e) { setElementColor(e, (*t).*field); });
    };
    auto text = [&add, t](const char* name, TextField field) {
        add(name, [t, field](UIElement* e) { applyText(e, (*t).*field); });
    };

    text("background", &VozThemeData::backgroundStyle);
    colour("header", &VozThemeData::headerColor);
    colour("bgcolor", &VozThemeData::backgroundBottomColor);
    text("image_background", &VozThemeData::imageBackgroundStyle);
    colour("white", &VozThemeData::white);
    colour("black", &VozThemeData::black);
    colour("red", &VozThemeData::red);
    colour("green", &VozThemeData::green);
    colour("accent", &VozThemeData::accent);
    colour("purple", &VozThemeData::purple);
    add("fade", [t](UIElement* e) { e->setColorRGB(t->panelColor.r, t->panelColor.g, t->panelColor.b); });
    add("btn_transparent", [](UIElement* e) { e->setAlpha(0.0f); });
    colour("grey_accent", &VozThemeData::accentGrey);
    colour("grey", &VozThemeData::grey);
    colour("toolpanel", &VozThemeData::toolbarColor);
    add("toolframe", [t](UIElement* e) { styleFrame(e, {&t->toolframeStyle}, nullptr); });
    add("dropdown", [t](UIElement* e) { styleFrame(e, {&t->dropdownStyle}, nullptr); });
    colour("toolframe_accent", &VozThemeData::toolframeAccent);
    add("toolframe_accent_with_shadow", [t](UIElement* e) {
        setElementColor(e, t->toolframeAccent);
        applyText(e, t->toolframeShadow);
    });
    add("toolframe_with_shadow", [t](UIElement* e) {
        setElementColor(e, t->headerColor);
        applyText(e, t->toolframeShadow);
    });
    add("toolframe_shadow", [t](UIElement* e) { styleFrame(e, {&t->toolframeStyle}, &t->toolframeShadow); });
    add("toolframe_shadow_top", [t](UIElement* e) {
        styleFrame(e, {&t->toolframeStyle, &t->toolframeShadowTopStyle}, nullptr);
    });
    text("statusbar", &VozThemeData::statusBarStyle);
    colour("toolbar", &VozThemeData::toolbarColor);
    text("sidepanel", &VozThemeData::sidepanelColor);
    text("slim_hint", &VozThemeData::slimHintStyle);
    text("labelSolid", &VozThemeData::solidLabelStyle);
    text("hint_icon", &VozThemeData::hintIconStyle);
    text("btn_icon", &VozThemeData::btnIconStyle);
    text("btn_hollow_icon", &VozThemeData::btnIconStyle);
    text("btn_light_icon", &VozThemeData::btnIconLightStyle);
    text("btn_white_icon", &VozThemeData::btnIconWhiteStyle);
    text("btn_icon_hollow", &VozThemeData::btnIconHollowStyle);
    text("btn_icon_2level", &VozThemeData::btnIconStyle);
    add("btn_2level", [t](UIElement* e) {
        e->events().pointerEnter.set([t](UIElement* element) {
            applyStyleTextToClass(element, "btn_icon_2level", t->btnIconSelectedStyle);
            return true;
        });
        e->events().pointerLeave.set([t](UIElement* element) {
            applyStyleTextToClass(element, "btn_icon_2level", t->btnIconStyle);
            return true;
        });
    });
    text("label", &VozThemeData::labelStyle);
    add("text_disabled", [t](UIElement* e) {
        applyText(e, t->labelStyle);
        e->setAlpha(0.2f);
    });
    add("input", [t](UIElement* e) {
        applyText(e, t->inputStyle);
        e->setAlpha(0.5f);
    });
    add("inputSolid", [t](UIElement* e) {
        applyText(e, t->inputStyle);
        setFocusAlpha(e, 0.5f);
        UIElement::EventHandlers& events = e->events();
        events.pointerEnter.assign(kInputSolidKey, [](UIElement* element) {
            setFocusAlpha(element, 0.7f);
            return false;
        });
        events.pointerLeave.assign(kInputSolidKey, [](UIElement* element) {
            setFocusAlpha(element, 0.5f);
            return false;
        });
        events.focusIn.assign(kInputSolidKey, [e] {
            e->setAlpha(1.0f);
            return false;
        });
        events.focusOut.assign(kInputSolidKey, [e] {
            e->setAlpha(0.5f);
            return false;
        });
        installClickableHandlers(e);
    });
    text("point_settings", &VozThemeData::pointSettingsStyle);
    text("point_price_movement_mini_icon", &VozThemeData::priceMovementMiniIcon);
    colour("hi_lo_balloon", &VozThemeData::hiLoBalloon);
    text("separator", &VozThemeData::separatorStyle);
    text("separator2", &VozThemeData::separator2Style);
    text("btn_text", &VozThemeData::btnTextStyle);
    colour("badge", &VozThemeData::badgeColor);
    colour("badge_selected", &VozThemeData::selectedBadgeColor);
    colour("selected_bright", &VozThemeData::selectedBright);

    registerButtonStyleClasses(manager, t, add);

    add("link", [](UIElement* e) { linkHovers(e); });
    add("all_hover", [](UIElement* e) {
        e->events().pointerEnter.assign(kHoverKey, [](UIElement* element) {
            for (UIElement* child : element->childList())
                child->setAlpha(0.75f);
            return false;
        });
        e->events().pointerLeave.assign(kHoverKey, [](UIElement* element) {
            for (UIElement* child : element->childList())
                child->setAlpha(1.0f);
            return false;
        });
    });
    add("clickable", [](UIElement* e) { installClickableHandlers(e); });
    add("nonClickable", [](UIElement* e) {
        if (!e)
            return;
        e->events().pointerMove.remove(kClickableHandlerKey);
        e->events().pointerLeave.remove(kClickableHandlerKey);
        e->events().release.remove(kClickableHandlerKey);
    });
    text("btn_solid_color", &VozThemeData::btnSolidColorStyle);
    add("video_controls", [t](UIElement* e) {
        applyText(e, "bg=rect 9patch:10,10,10,10 scale:2x; shader=vertexcoloradd; alpha=0.95; color=" +
                         hexOf(t->toolbarColor) + ";");
    });
    add("bordered_panel2",
        [t](UIElement* e) { applyText(e, "shader=vertexcoloradd; color=" + hexOf(t->panelColor) + ";"); });
    add("bordered_panel", [t](UIElement* e) {
        applyText(e, "shader=vertexcoloradd; bg=rect; color=" + hexOf(t->greyPanelColor) + ";");
    });
    add("scroll_area", [](UIElement* e) { styleScrollArea(e, {}); });
    add("scroll_area_thin", [](UIElement* e) { styleScrollArea(e, "scroll_bar_thin_vertical"); });
    add("scroll_area_thin_inbox", [](UIElement* e) { styleScrollArea(e, "scroll_bar_thin_vertical_inbox"); });
    colour("deal_color", &VozThemeData::dealGradientColor);
    add("vip", [t](UIElement* e) {
        setElementColor(e, t->vipColor);
        colourAll(e, "labelVip", t->panelColor);
    });
    add("pro", [t](UIElement* e) {
        setElementColor(e, t->proColor);
        colourAll(e, "labelPro", t->white);
    });
    add("vip_link", [t](UIElement* e) {
        setElementColor(e, t->vipColor);
        linkHovers(e);
    });
    colour("buy_btn_bg", &VozThemeData::buyBtnBg);
    colour("do_strike_hidden_bg", &VozThemeData::strikeHiddenBg);
    colour("do_strike_value", &VozThemeData::strikeValue);
    colour("do_strike_bg_selected", &VozThemeData::strikeSelectedBg);
    colour("do_strike_value_selected", &VozThemeData::strikeSelectedValue);
    add("do_position_pnl", [t](UIElement* e) {
        setElementColor(e, t->DOPositionPnl);
        e->highlightCallback() = [](UIElement*, bool) { return false; };
        installHighlightWiring(e);
    });
    colour("red_text", &VozThemeData::redText);
    colour("green_text", &VozThemeData::greenText);
    colour("yellow_text", &VozThemeData::vipColor);
    colour("realBalanceText", &VozThemeData::realBalanceText);
    add("scale_style", [t](UIElement* e) {
        const std::string hex = hexOf(t->white);
        applyText(e, "bidirectionalColor=" + hex + "; " + "markLabelColor=" + hex + ";");
    });
    add("whiteLink", [t](UIElement* e) {
        setElementColor(e, t->whiteLink);
        colourAll(e, "whiteLinkUnderlying", t->whiteLinkUnderlying);
        e->events().pointerEnter.assign(kHoverKey, [t](UIElement* element) {
            setElementColor(element, t->whiteLinkSelected);
            colourAll(element, "whiteLinkUnderlying", t->whiteLinkUnderlyingSelected);
            return true;
        });
        e->events().pointerLeave.assign(kHoverKey, [t](UIElement* element) {
            setElementColor(element, t->whiteLink);
            colourAll(element, "whiteLinkUnderlying", t->whiteLinkUnderlying);
            return true;
        });
        installHighlightWiring(e);
    });
}

} // namespace F2
