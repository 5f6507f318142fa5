#pragma once

#include "engine/ui/forms/UISelectorFromSet.h"

#include <functional>
#include <string>
#include <vector>

namespace F2 {

class AttributeRegistry;
class UIButton;

// The drop-down picker: a header showing the value and, on a click of its part bExpand, the list of items
// built from the templates "<template>_item" and "<template>_selected"; a clicked item is chosen at the
// next frame and closes the list. Its whole look comes from its template's named parts; every part is
// optional. Instantiated for std::string ("picker_string"), int ("picker_int"), Color ("picker_Color") and
// float ("picker_MVLineWidth", a line width shown as a height). UI thread only.
template <class T> class UISelectorPicker : public UISelectorFromSet<T> {
public:
    using Callback = std::function<void(UISelectorPicker<T>*)>;
    // Makes an item element under the container in place of the item templates; null makes none.
    using ItemFactory = UIElement* (*)(UISelectorPicker<T>* picker, UIElement* container, const T& value,
                                       bool selected);
    static constexpr int kItemPressKey = 1000;
    static constexpr int kFadeFrameKey = 4;
    static constexpr float kFadeRamp = 30.0f;

    UISelectorPicker();
    ~UISelectorPicker() override;
    static const char* tag();
    // The eight attributes, falling back to the control's table.
    static AttributeRegistry& attributeTable();
    static void registerClass();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void onUpdate() override;
    void onFocusedPointerEvent(const UIElement::Targets& targets, int button, int kind) override;
    UIElement* clone() override;
    void buildParts() override;
    void rebuildParts() override;
    // Makes the item elements again and shows the value.
    void refreshContent() override;

    // Opens or closes the list (bExpand's click).
    bool toggle();
    // Hides the list; no callback.
    void close();
    void showValue(const T& value, UIElement* element);
    bool isOpen() const { return pItems && pItems->isVisible(); }
    // The element that holds the item elements (pItems, or the picker itself).
    UIElement* itemsContainer() const { return pItems; }
    const std::vector<ElementRef>& itemElements() const { return m_itemElements; }

    std::string label;
    std::string valueIcon;
    bool isReadonly = false;
    Callback onValueChanged;
    Callback onItemSelected;
    Callback onToggle;
    bool isLocalized = true;
    ItemFactory itemFactory = nullptr;
    Callback onStateChanged;
    std::function<void(UIElement*)> onItemsPanelToggled;

    UIElement* bLabel = nullptr;
    UIElement* pItems = nullptr;
    UIButton* bIcon = nullptr;
    UIElement* pItemsBorder = nullptr;
    UIElement* bCurrentValue = nullptr;
    UIElement* bExpand = nullptr;
    UIElement* bExpandIconClosed = nullptr;
    UIElement* bExpandIconOpen = nullptr;
    UIElement* pTopFade = nullptr;
    UIElement* pBottomFade = nullptr;
    float itemsTop = 0.0f;
    bool closeRequested = false;

private:
    void createItems(bool noteSelectedIndex);
    void createItem(const T& value, int index);
    void wireItem(UIElement* item, int index);
    bool onItemClicked(UIElement* item, int index);
    void updateFades();
    void syncExpandIcons();
    void clearParts();

    // The item elements made by the last build or refresh: the picker removes only these when it holds
    // its items itself, so that its other parts stay.
    std::vector<ElementRef> m_itemElements;
};

template <> const char* UISelectorPicker<std::string>::tag();
template <> const char* UISelectorPicker<int>::tag();
template <> const char* UISelectorPicker<float>::tag();
template <> const char* UISelectorPicker<Color>::tag();
template <> void UISelectorPicker<std::string>::showValue(const std::string& value, UIElement* element);
template <> void UISelectorPicker<int>::showValue(const int& value, UIElement* element);
template <> void UISelectorPicker<float>::showValue(const float& value, UIElement* element);
template <> void UISelectorPicker<Color>::showValue(const Color& value, UIElement* element);

extern template class UISelectorPicker<std::string>;
extern template class UISelectorPicker<int>;
extern template class UISelectorPicker<float>;
extern template class UISelectorPicker<Color>;

} // namespace F2
