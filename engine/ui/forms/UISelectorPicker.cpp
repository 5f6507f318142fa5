#include "engine/ui/forms/UISelectorPicker.h"

#include "engine/renderer/MVScreen.h"
#include "engine/text/StringUtils.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/element/UIEnvironment.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace F2 {

namespace {

bool isWithin(const UIElement* element, const UIElement* ancestor) {
    return element && ancestor && (element == ancestor || ancestor->isAncestorOf(element));
}

template <class T> UISelectorPicker<T>* asPicker(UIElement* element) {
    return dynamic_cast<UISelectorPicker<T>*>(element);
}

// A flag read with stringToBool and written "true" or "false", or a text stored as it is.
template <class T, auto Member> bool setMember(UIElement* element, std::string_view value) {
    if (auto* picker = asPicker<T>(element)) {
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(picker->*Member)>, bool>)
            picker->*Member = stringToBool(value);
        else
            picker->*Member = std::string(value);
    }
    return true;
}

template <class T, auto Member> std::string getMember(UIElement* element) {
    const auto& member = asPicker<T>(element)->*Member;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, bool>)
        return member ? "true" : "false";
    else
        return member;
}

} // namespace

template <> const char* UISelectorPicker<std::string>::tag() {
    return "picker_string";
}
template <> const char* UISelectorPicker<int>::tag() {
    return "picker_int";
}
template <> const char* UISelectorPicker<Color>::tag() {
    return "picker_Color";
}
template <> const char* UISelectorPicker<float>::tag() {
    return "picker_MVLineWidth";
}

template <> void UISelectorPicker<std::string>::showValue(const std::string& value, UIElement* element) {
    if (isLocalized)
        element->setTextLocKey(value);
    else
        element->setText(UString::fromUtf8(value));
}
template <> void UISelectorPicker<int>::showValue(const int& value, UIElement* element) {
    element->setText(UString::fromUtf8(ValueText<int>::write(value)));
}
template <> void UISelectorPicker<Color>::showValue(const Color& value, UIElement* element) {
    element->setColor(value.r, value.g, value.b, value.a);
}
// The line-width picker draws a line as high as the width.
template <> void UISelectorPicker<float>::showValue(const float& value, UIElement* element) {
    element->setHeight(value);
}

template <class T> UISelectorPicker<T>::UISelectorPicker() {
    UIElement::registerTrackedDrawing<UISelectorPicker<T>>();
}

template <class T> UISelectorPicker<T>::~UISelectorPicker() = default;

template <class T> AttributeRegistry& UISelectorPicker<T>::attributeTable() {
    static AttributeRegistry* table = [] {
        using Picker = UISelectorPicker<T>;
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "items",
            [](UIElement* e, std::string_view v) {
                if (auto* p = asPicker<T>(e))
                    p->readItems(v);
                return true;
            },
            [](UIElement* e) { return asPicker<T>(e)->writeItems(); });
        created->registerAttribute(
            "selectedItems",
            [](UIElement* e, std::string_view v) {
                if (auto* p = asPicker<T>(e))
                    p->readSelectedItems(v);
                return true;
            },
            [](UIElement* e) { return asPicker<T>(e)->writeSelectedItems(); });
        created->registerAttribute(
            "value",
            [](UIElement* e, std::string_view v) {
                if (auto* p = asPicker<T>(e))
                    p->value = ValueText<T>::read(v);
                return true;
            },
            [](UIElement* e) { return ValueText<T>::write(asPicker<T>(e)->value); });
        created->registerAttribute("label", &setMember<T, &Picker::label>, &getMember<T, &Picker::label>);
        created->registerAttribute("isReadonly", &setMember<T, &Picker::isReadonly>,
                                   &getMember<T, &Picker::isReadonly>);
        created->registerAttribute("isLocalized", &setMember<T, &Picker::isLocalized>,
                                   &getMember<T, &Picker::isLocalized>);
        created->registerAttribute("isMultiSelect", &setMember<T, &Picker::isMultiSelect>,
                                   &getMember<T, &Picker::isMultiSelect>);
        created->registerAttribute("valueIcon", &setMember<T, &Picker::valueIcon>,
                                   &getMember<T, &Picker::valueIcon>);
        return created;
    }();
    return *table;
}

template <class T> void UISelectorPicker<T>::registerClass() {
    static const bool done = (registerControlClass<UISelectorPicker<T>>(tag(), attributeTable(), true), true);
    (void)done;
}

template <class T> bool UISelectorPicker<T>::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

template <class T> std::string UISelectorPicker<T>::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UISelectorPicker<T>*>(this));
}

template <class T> void UISelectorPicker<T>::clearParts() {
    bLabel = pItems = pItemsBorder = bCurrentValue = bExpand = nullptr;
    bExpandIconClosed = bExpandIconOpen = pTopFade = pBottomFade = nullptr;
    bIcon = nullptr;
    m_itemElements.clear();
}

template <class T> void UISelectorPicker<T>::buildParts() {
    UILayout layout;
    layout.bind("bLabel", bLabel);
    layout.bind("pItems", pItems);
    layout.bind("bIcon", bIcon);
    layout.bind("pItemsBorder", pItemsBorder);
    layout.bind("bCurrentValue", bCurrentValue);
    layout.bind("bExpand", bExpand);
    layout.bind("bExpandIconClosed", bExpandIconClosed);
    layout.bind("bExpandIconOpen", bExpandIconOpen);
    layout.bind("pTopFade", pTopFade);
    layout.bind("pBottomFade", pBottomFade);
    if (!buildControlParts(*this, layout))
        return;
    const ElementRef self = this->ref();
    if (pItems && pTopFade && pBottomFade) {
        pItems->events().frame.setKeyed(kFadeFrameKey, [self] {
            if (auto* picker = asPicker<T>(self.get()))
                picker->updateFades();
            return true;
        });
    }
    if (UIElement* placed = pItemsBorder ? pItemsBorder : pItems)
        itemsTop = placed->getY();
    this->shownValue = this->value;
    if (bLabel)
        bLabel->setTextLocKey(label);
    if (bIcon) {
        bIcon->setVisible(!valueIcon.empty());
        bIcon->setBackgroundImage(valueIcon);
    }
    if (!pItems)
        pItems = this;
    createItems(true);
    if (bExpand) {
        bExpand->events().click.set([self](UIElement*) {
            if (auto* picker = asPicker<T>(self.get()))
                return picker->toggle();
            return true;
        });
    }
    if (bCurrentValue)
        showValue(this->value, bCurrentValue);
    syncExpandIcons();
}

template <class T> void UISelectorPicker<T>::rebuildParts() {
    this->removeAllChildren();
    clearParts();
    buildParts();
}

template <class T> void UISelectorPicker<T>::createItems(bool noteSelectedIndex) {
    m_itemElements.clear();
    for (std::size_t i = 0; i < this->items.size(); ++i) {
        const T item = this->items[i];
        createItem(item, static_cast<int>(i));
        if (noteSelectedIndex && sameValue(item, this->value))
            this->selectedIndex = static_cast<int>(i);
    }
}

template <class T> void UISelectorPicker<T>::wireItem(UIElement* item, int index) {
    const ElementRef self = this->ref();
    item->events().click.set([self, index](UIElement* element) {
        auto* picker = asPicker<T>(self.get());
        if (!picker || !element->parent())
            return true;
        return picker->onItemClicked(element, index);
    });
    item->events().press.setKeyed(kItemPressKey, [](UIElement*, float, float) { return true; });
}

template <class T> void UISelectorPicker<T>::createItem(const T& value, int index) {
    UIElement* container = pItems ? pItems : this;
    const bool selected = this->isItemSelected(value);
    if (itemFactory) {
        if (UIElement* item = itemFactory(this, container, value, selected)) {
            wireItem(item, index);
            m_itemElements.push_back(item->ref());
        }
        return;
    }
    const std::string name = this->templateName() + (selected ? "_selected" : "_item");
    UIBuilder* builder = UIBuilder::instance();
    if (!builder->hasTemplate(name))
        return;
    UIButton* bItem = nullptr;
    UIButton* bItemValue = nullptr;
    UIElement* pSeparator = nullptr;
    UILayout layout;
    layout.bind("bItem", bItem);
    layout.bind("bItemValue", bItemValue);
    layout.bind("pSeparator", pSeparator);
    const std::size_t before = container->childCount();
    builder->buildTemplate(container, layout, name);
    for (std::size_t i = before; i < container->childCount(); ++i)
        m_itemElements.push_back(container->childAt(i)->ref());
    if (bItem) {
        showValue(value, bItemValue ? static_cast<UIElement*>(bItemValue) : bItem);
        wireItem(bItem, index);
    }
    if (pSeparator)
        pSeparator->setVisible(index >= 1);
}

template <class T> void UISelectorPicker<T>::refreshContent() {
    if (pItems) {
        if (pItems == this) {
            for (const ElementRef& item : m_itemElements) {
                if (UIElement* element = item.get())
                    element->deleteLater();
            }
        } else {
            pItems->removeAllChildren();
        }
        createItems(false);
    }
    if (bCurrentValue)
        showValue(this->value, bCurrentValue);
    if (onStateChanged)
        onStateChanged(this);
    if (onValueChanged)
        onValueChanged(this);
    this->shownValue = this->value;
}

template <class T> void UISelectorPicker<T>::syncExpandIcons() {
    if (!bExpandIconOpen || !bExpandIconClosed)
        return;
    const bool open = pItems && pItems->isVisible();
    bExpandIconOpen->setVisible(open);
    bExpandIconClosed->setVisible(!open);
}

template <class T> bool UISelectorPicker<T>::toggle() {
    closeRequested = false;
    this->setFocus();
    if (pItems) {
        pItems->setVisible(!pItems->isVisible());
        if (pItemsBorder)
            pItemsBorder->setVisible(pItems->isVisible());
    }
    if (onStateChanged)
        onStateChanged(this);
    if (onToggle)
        onToggle(this);
    if (onItemsPanelToggled)
        onItemsPanelToggled(pItems);
    syncExpandIcons();
    UIElement* placed = pItemsBorder ? pItemsBorder : pItems;
    if (placed && bExpand && itemsTop > bExpand->getY()) {
        placed->setY(itemsTop);
        if (placed->getGlobalY() + placed->getHeight() >= MVScreen::instance()->height())
            placed->setY(bExpand->getY() - placed->getHeight());
    }
    return true;
}

template <class T> void UISelectorPicker<T>::close() {
    if (pItems)
        pItems->setVisible(false);
    if (pItemsBorder)
        pItemsBorder->setVisible(false);
    if (bExpandIconOpen && bExpandIconClosed) {
        bExpandIconOpen->setVisible(false);
        bExpandIconClosed->setVisible(true);
    }
}

template <class T> void UISelectorPicker<T>::onUpdate() {
    UISelectorFromSet<T>::onUpdate();
    if (closeRequested) {
        closeRequested = false;
        close();
    }
}

template <class T>
void UISelectorPicker<T>::onFocusedPointerEvent(const UIElement::Targets& targets, int, int kind) {
    if (kind != PointerPress)
        return;
    for (const UIElement::Target& target : targets) {
        UIElement* element = target.element.get();
        if (isWithin(element, pItems) || isWithin(element, bExpand))
            return;
    }
    closeRequested = true;
}

// The choice is carried out at the next frame: the refresh it leads to deletes the clicked item.
template <class T> bool UISelectorPicker<T>::onItemClicked(UIElement*, int index) {
    if (isReadonly)
        return false;
    const ElementRef self = this->ref();
    UIEnvironment::current().postDelayed(
        [self, index] {
            auto* picker = asPicker<T>(self.get());
            if (!picker || picker->dead())
                return;
            picker->selectItem(index);
            if (picker->bExpand)
                picker->close();
            if (picker->onItemSelected)
                picker->onItemSelected(picker);
        },
        0);
    return true;
}

template <class T> void UISelectorPicker<T>::updateFades() {
    if (!pItems || !pTopFade || !pBottomFade)
        return;
    if (!pItems->scrollsVertically()) {
        pTopFade->setVisible(false);
        pBottomFade->setVisible(false);
        return;
    }
    const float offset = pItems->scrollOffsetY();
    const float top = std::fabs(offset);
    const float bottom = std::max(0.0f, offset + pItems->contentHeight() - pItems->getHeight());
    pTopFade->setVisible(top > 0.0f);
    if (top > 0.0f)
        pTopFade->setOpacity(std::min(top, kFadeRamp) / kFadeRamp);
    pBottomFade->setVisible(bottom > 0.0f);
    if (bottom > 0.0f)
        pBottomFade->setOpacity(std::min(bottom, kFadeRamp) / kFadeRamp);
}

// The clone builds its own parts, so that the handlers on them act on the clone.
template <class T> UIElement* UISelectorPicker<T>::clone() {
    auto* copy = new UISelectorPicker<T>();
    copy->copySetFrom(*this);
    copy->label = label;
    copy->valueIcon = valueIcon;
    copy->isReadonly = isReadonly;
    copy->isLocalized = isLocalized;
    copy->itemsTop = itemsTop;
    const bool refresh = copy->refreshRequested;
    copy->rebuildParts();
    copy->refreshRequested = refresh;
    return copy;
}

template class UISelectorPicker<std::string>;
template class UISelectorPicker<int>;
template class UISelectorPicker<float>;
template class UISelectorPicker<Color>;

} // namespace F2
