#include "engine/ui/themes/StyleBuilders.h"

#include "engine/text/CompactAmounts.h"
#include "engine/text/UString.h"
#include "engine/ui/element/ClickableHandlers.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/TabRecord.h"

namespace F2 {

namespace {

bool isTabStop(const UIElement* element) {
    return TabRecord::canTakeFocus(element, false, true);
}

bool isFocusCapable(const UIElement* element) {
    return TabRecord::canTakeFocus(element, true, true);
}

bool holdsFocus(const UIElement* element) {
    const UIElement* focused = UIElement::focusedElement();
    return focused && (focused == element || focused == element->parent());
}

} // namespace

void setElementColor(UIElement* element, const Color& color) {
    if (element)
        element->setColor(color.r, color.g, color.b, color.a);
}

UIElement* findPart(UIElement* element, std::string_view className) {
    if (!element)
        return nullptr;
    if (element->className().view() == className)
        return element;
    return element->findChildByClass(className);
}

void applyStyleTextToClass(UIElement* root, std::string_view className, const std::string& text) {
    if (!root)
        return;
    for (UIElement* element : root->findAllByClass(className))
        UIElement::applyStyleText(element, text);
}

bool keepsOwnAlpha(std::string_view className) {
    return className == "btn_text_disabled" || className == "btn_icon_disabled" || className == "hover" ||
           className == "ignored" || className == "separator";
}

void installClickableHandlers(UIElement* element) {
    if (!element)
        return;
    applyCursorAttribute(element, "pointer");
    applyClickSoundAttribute(element, "click");
}

void installHighlightWiring(UIElement* element) {
    if (!element)
        return;
    installClickableHandlers(element);
    UIElement::EventHandlers& events = element->events();
    events.pointerMove.set([](UIElement* e, float, float) {
        return e->highlightCallback() ? e->highlightCallback()(e, true) : false;
    });
    events.pointerLeave.set([](UIElement* e) {
        if (e->highlightCallback() && !(isFocusCapable(e) && holdsFocus(e)))
            return e->highlightCallback()(e, false);
        return false;
    });
    if (!isTabStop(element))
        return;
    events.focusIn.set([element] {
        if (isFocusCapable(element) && element->highlightCallback())
            element->highlightCallback()(element, true);
        return false;
    });
    events.focusOut.set([element] {
        if (isFocusCapable(element) && element->highlightCallback())
            element->highlightCallback()(element, false);
        return false;
    });
    if (isFocusCapable(element) && holdsFocus(element))
        events.focusIn.invoke();
}

void swallowPointerMoves(UIElement* element) {
    if (element)
        element->events().pointerMove.set([](UIElement*, float, float) { return true; });
}

void swallowPointerDrags(UIElement* element) {
    if (element)
        element->events().drag.set([](UIElement*, float, float) { return true; });
}

void ThemeManager::styleScrollBar(UIElement* bar) {
    if (!bar)
        return;
    ThemeManager* manager = instance();
    const VozThemeData& theme = *manager->currentTheme;
    if (UIElement* background = bar->findChildByClass("scroll_bar_background")) {
        setElementColor(background, theme.scrollBackgroundColor);
        background->hide();
    }
    setElementColor(bar->findChildByClass("scroll_bar_bar"), theme.scrollBarColor);
    bar->events().pointerMove.set([manager](UIElement* s, float, float) {
        const VozThemeData& current = *manager->currentTheme;
        setElementColor(s->findChildByClass("scroll_bar_bar"), current.scrollBarHighlightColor);
        if (UIElement* background = s->findChildByClass("scroll_bar_background")) {
            setElementColor(background, current.scrollBackgroundColor);
            background->show();
        }
        return true;
    });
    bar->events().pointerLeave.set([manager](UIElement* s) {
        setElementColor(s->findChildByClass("scroll_bar_bar"), manager->currentTheme->scrollBarColor);
        if (UIElement* background = s->findChildByClass("scroll_bar_background"))
            background->hide();
        return true;
    });
}

void applyPlaceBadge(int place, UIElement* medal, UIElement* label) {
    if (!medal || !label)
        return;
    UIElement::applyStyleText(label, "maxFontScale=0.28; textAlign=center; ");
    label->setClass("accent");
    label->setText(UString::fromUtf8(place < 0 ? std::string("\u2014") : formatIntegerGrouped(place)));
    if (place < 0)
        return;
    if (place > 3) {
        medal->hide();
        label->show();
        return;
    }
    const char* medalName = place <= 1 ? "place1" : place == 2 ? "place2" : "place3";
    UIElement::applyStyleText(medal,
                              std::string("shader=vertexcolor; colorRGB=white; bg=") + medalName + ";");
    label->hide();
    medal->show();
    medal->setClass("");
}

} // namespace F2
