// The button classes of the built-in style classes: the theme's look of a button and its parts, press
// feedback on the first child, and what "highlighted" looks like.
#include "engine/ui/element/AnimatedFloat.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/StyleBuilders.h"
#include "engine/ui/themes/ThemeManager.h"

namespace F2 {

namespace {

using Theme = std::shared_ptr<VozThemeData>;

void applyText(UIElement* element, const std::string& text) {
    UIElement::applyStyleText(element, text);
}

UIElement* firstChild(UIElement* e, bool guarded) {
    UIElement* child = e->firstChild();
    if (guarded && child && keepsOwnAlpha(child->className().view()))
        return nullptr;
    return child;
}

void setAlphaOf(UIElement* element, float alpha) {
    if (element)
        element->setAlpha(alpha);
}

void setVisibleOf(UIElement* element, bool visible) {
    if (element)
        element->setVisible(visible);
}

void pressFeedback(UIElement* e, bool guarded) {
    e->events().press.set([guarded](UIElement* element, float, float) {
        setAlphaOf(firstChild(element, guarded), 0.75f);
        return false;
    });
    e->events().release.set([guarded](UIElement* element, float, float) {
        setAlphaOf(firstChild(element, guarded), 1.0f);
        return false;
    });
}

// The class's selected and normal texts on the element, with the selected or normal icon and text parts.
void highlightSwap(UIElement* e, const Theme& t, std::string VozThemeData::*selected,
                   std::string VozThemeData::*normal) {
    e->highlightCallback() = [t, selected, normal](UIElement* element, bool highlighted) {
        applyText(element, highlighted ? (*t).*selected : (*t).*normal);
        applyStyleTextToClass(element, "btn_icon", highlighted ? t->btnIconSelectedStyle : t->btnIconStyle);
        applyStyleTextToClass(element, "btn_text", highlighted ? t->btnTextSelectedStyle : t->btnTextStyle);
        return false;
    };
}

// The default pointer-move and pointer-leave handlers only let events pass, so the pointer no longer
// highlights.
void freezeLook(UIElement* e) {
    e->events().pointerMove.set([](UIElement*, float, float) { return false; });
    e->events().pointerLeave.set([](UIElement*) { return false; });
}

void selectedParts(UIElement* e, const Theme& t) {
    applyStyleTextToClass(e, "btn_icon", t->btnIconSelectedStyle);
    applyStyleTextToClass(e, "btn_hollow_icon", t->btnIconSelectedStyle);
    applyStyleTextToClass(e, "btn_text", t->btnTextSelectedStyle);
}

bool buttonHighlight(const Theme& t, UIElement* e, bool highlighted) {
    UIElement* hover = findPart(e, "hover");
    UIElement* border = findPart(e, "btn_border");
    if (highlighted) {
        if (hover) {
            hover->show();
            hover->setAlpha(static_cast<float>(t->hoverColor.a) / 255.0f);
        }
        setVisibleOf(border, true);
        applyStyleTextToClass(e, "btn_icon", t->btnIconSelectedStyle);
        applyStyleTextToClass(e, "btn_light_icon", t->btnIconSelectedStyle);
        applyStyleTextToClass(e, "btn_white_icon", t->btnIconWhiteSelectedStyle);
        applyStyleTextToClass(e, "btn_text", t->btnTextSelectedStyle);
    } else {
        setAlphaOf(hover, 0.0f);
        setVisibleOf(border, false);
        setAlphaOf(firstChild(e, true), 1.0f);
        applyStyleTextToClass(e, "btn_icon", t->btnIconStyle);
        applyStyleTextToClass(e, "btn_light_icon", t->btnIconLightStyle);
        applyStyleTextToClass(e, "btn_white_icon", t->btnIconWhiteStyle);
        applyStyleTextToClass(e, "btn_icon_hollow", t->btnIconHollowStyle);
        applyStyleTextToClass(e, "btn_text", t->btnTextStyle);
    }
    return false;
}

} // namespace

void registerButtonStyleClasses(
    ThemeManager&, const Theme& t,
    const std::function<void(const std::string&, ThemeManager::StyleClass)>& add) {
    add("btn_disabled", [t](UIElement* e) {
        applyText(e, t->btnDisabledStyle);
        e->events().pointerMove.set({});
        e->events().pointerLeave.set({});
        applyStyleTextToClass(e, "btn_text", t->btnDisabledTextStyle);
        applyStyleTextToClass(e, "bigbtn_text", t->btnDisabledTextStyle);
        applyStyleTextToClass(e, "btn_icon", t->btnDisabledStyle);
    });
    auto selected = [t](bool rect) {
        return [t, rect](UIElement* e) {
            setElementColor(e, t->selectedItemBackground);
            if (rect)
                applyText(e, "bg=rect 9patch:10,10,10,10 scale:2x;");
            setAlphaOf(findPart(e, "hover"), 0.0f);
            setVisibleOf(findPart(e, "btn_border"), true);
            selectedParts(e, t);
            freezeLook(e);
            setVisibleOf(findPart(e, "btn_border"), true);
        };
    };
    add("btn_selected_rect", selected(true));
    add("btn_selected", selected(false));
    add("btn_hollow_selected", [t](UIElement* e) {
        applyText(e, t->btnHollowSelectedStyle);
        selectedParts(e, t);
        freezeLook(e);
    });
    add("btn", [t](UIElement* e) {
        setVisibleOf(findPart(e, "btn_border"), false);
        e->events().press.set([](UIElement* element, float, float) {
            setAlphaOf(firstChild(element, true), 0.75f);
            if (UIElement* hover = findPart(element, "hover"))
                hover->completeTransitionOf(PropertyAlpha);
            setAlphaOf(findPart(element, "btn_border"), 1.0f);
            return false;
        });
        e->events().release.set([](UIElement* element, float, float) {
            setAlphaOf(firstChild(element, true), 1.0f);
            return false;
        });
        e->highlightCallback() = [t](UIElement* element, bool highlighted) {
            return buttonHighlight(t, element, highlighted);
        };
        if (UIElement* hover = findPart(e, "hover")) {
            hover->setColorRGB(t->hoverColor.r, t->hoverColor.g, t->hoverColor.b);
            hover->setAlpha(0.0f);
        }
        for (UIElement* part : e->findAllByClass("btn_text_disabled")) {
            applyText(part, t->btnTextStyle);
            part->setAlpha(0.2f);
        }
        for (UIElement* part : e->findAllByClass("btn_icon_disabled")) {
            applyText(part, t->btnIconStyle);
            part->setAlpha(0.2f);
        }
        installHighlightWiring(e);
    });
    add("panel_solid", [t](UIElement* e) {
        applyText(e, t->btnSolidColorStyle);
        highlightSwap(e, t, &VozThemeData::btnSolidSelectedStyle, &VozThemeData::btnSolidColorStyle);
        installHighlightWiring(e);
    });
    add("btn_solid", [t](UIElement* e) {
        applyText(e, t->btnSolidStyle);
        pressFeedback(e, true);
        highlightSwap(e, t, &VozThemeData::btnSolidSelectedStyle, &VozThemeData::btnSolidStyle);
        installHighlightWiring(e);
    });
    add("btn_solid_white_text", [t](UIElement* e) {
        applyText(e, t->btnSolidStyle);
        e->events().pointerEnter.assign(kHoverKey, [](UIElement* element) {
            setAlphaOf(element->firstChild(), 1.0f);
            return false;
        });
        e->events().pointerLeave.assign(kHoverKey, [](UIElement* element) {
            setAlphaOf(element->firstChild(), 0.5f);
            return false;
        });
        pressFeedback(e, true);
        highlightSwap(e, t, &VozThemeData::btnSolidSelectedStyle, &VozThemeData::btnSolidStyle);
        installHighlightWiring(e);
    });
    add("btn_solid_without_hover", [t](UIElement* e) { applyText(e, t->btnSolidStyle); });
    add("btn_scroll_bar_color", [t](UIElement* e) {
        applyText(e, t->btnSolidStyle);
        setElementColor(e, t->scrollBarColor);
        e->setAlpha(1.0f);
        e->events().pointerEnter.set([t](UIElement* element) {
            setElementColor(element, t->scrollBarHighlightColor);
            return false;
        });
        e->events().pointerLeave.set([t](UIElement* element) {
            setElementColor(element, t->scrollBarColor);
            return false;
        });
    });
    add("btn_solid_custom", [t](UIElement* e) {
        applyText(e, t->btnSolidColorStyle);
        pressFeedback(e, false);
        highlightSwap(e, t, &VozThemeData::btnSolidSelectedStyle, &VozThemeData::btnSolidColorStyle);
        installHighlightWiring(e);
    });
    add("btn_hollow", [t](UIElement* e) {
        applyText(e, t->btnHollowStyle);
        highlightSwap(e, t, &VozThemeData::btnHollowSelectedStyle, &VozThemeData::btnHollowStyle);
        installHighlightWiring(e);
    });
    add("btn_accent", [](UIElement* e) {
        for (UIElement* child : e->childList())
            child->setAlpha(1.0f);
        e->highlightCallback() = [](UIElement* element, bool highlighted) {
            for (UIElement* child : element->childList())
                child->setAlpha(highlighted ? 0.5f : 1.0f);
            return false;
        };
        installHighlightWiring(e);
    });
    add("bigbtn", [](UIElement* e) {
        for (UIElement* part : e->findAllByClass("bigbtn_text")) {
            part->setAlpha(1.0f);
            applyText(part, "color=white;");
        }
        e->highlightCallback() = [](UIElement* element, bool highlighted) {
            if (element->className().view() != "btn_disabled")
                element->setAlpha(highlighted ? 0.75f : 1.0f);
            return false;
        };
        installHighlightWiring(e);
    });
    add("btn_img", [t](UIElement* e) {
        setElementColor(e, t->btnImg);
        setVisibleOf(findPart(e, "select_line"), false);
        e->highlightCallback() = [t](UIElement* element, bool highlighted) {
            setElementColor(element, highlighted ? t->btnImgHover : t->btnImg);
            element->setAlpha(highlighted ? 0.8f : 0.5f);
            return false;
        };
        installHighlightWiring(e);
    });
    add("btn_img_selected", [t](UIElement* e) {
        setVisibleOf(findPart(e, "select_line"), true);
        setElementColor(e, t->btnImg);
        freezeLook(e);
    });
    add("btn_solid_header_color", [t](UIElement* e) {
        applyText(e, t->btnSolidHeaderColorStyle);
        pressFeedback(e, false);
        highlightSwap(e, t, &VozThemeData::btnSolidSelectedStyle, &VozThemeData::btnSolidHeaderColorStyle);
        installHighlightWiring(e);
    });
}

} // namespace F2
