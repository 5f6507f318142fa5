#pragma once

#include "engine/ui/forms/UISelectorVisual.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

// A selector whose value is chosen from a list of items; in multi-select mode a choice also adds the value
// to, or takes it out of, the selected items.
template <class T> class UISelectorFromSet : public UISelectorVisual<T> {
public:
    UISelectorFromSet() { UIElement::registerTrackedDrawing<UISelectorFromSet<T>>(); }
    ~UISelectorFromSet() override = default;

    UIElement* clone() override {
        auto* copy = new UISelectorFromSet<T>();
        copy->copySetFrom(*this);
        return copy;
    }

    // The item becomes the value; nothing changes for an index past the items.
    void selectItem(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= items.size())
            return;
        selectedIndex = index;
        this->value = items[static_cast<std::size_t>(index)];
        if (!isMultiSelect)
            return;
        auto found = std::find_if(selectedItems.begin(), selectedItems.end(),
                                  [&](const T& v) { return sameValue(v, this->value); });
        if (found != selectedItems.end())
            selectedItems.erase(found);
        else
            selectedItems.push_back(this->value);
        // A value chosen twice in a row changes nothing the update can see.
        this->refreshRequested = true;
    }
    bool isSelectedItem(const T& v) const {
        return std::any_of(selectedItems.begin(), selectedItems.end(),
                           [&](const T& s) { return sameValue(s, v); });
    }
    // Selected: in multi-select mode held in the selected items, else equal to the value.
    bool isItemSelected(const T& v) const {
        return isMultiSelect ? isSelectedItem(v) : sameValue(v, this->value);
    }

    // Appends the list's entries.
    void readItems(std::string_view text) {
        for (T& v : readValueList<T>(text))
            items.push_back(std::move(v));
    }
    void readSelectedItems(std::string_view text) {
        for (T& v : readValueList<T>(text))
            selectedItems.push_back(std::move(v));
        this->refreshRequested = true;
    }
    std::string writeItems() const { return writeValueList(items); }
    std::string writeSelectedItems() const { return writeValueList(selectedItems); }

    std::vector<T> items;
    int selectedIndex = -1;
    bool isMultiSelect = false;
    std::vector<T> selectedItems;

protected:
    void copySetFrom(UISelectorFromSet<T>& other) {
        this->copyVisualFrom(other);
        items = other.items;
        selectedIndex = other.selectedIndex;
        isMultiSelect = other.isMultiSelect;
        selectedItems = other.selectedItems;
    }
};

} // namespace F2
