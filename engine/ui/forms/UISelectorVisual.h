#pragma once

#include "engine/ui/forms/UISelector.h"
#include "engine/ui/forms/ValueText.h"

namespace F2 {

// A selector that brings its view up to date (refreshContent) in the first update after its value changed
// or a refresh was requested; any number of changes between two updates make one refresh.
template <class T> class UISelectorVisual : public UISelector<T> {
public:
    UISelectorVisual() { UIElement::registerTrackedDrawing<UISelectorVisual<T>>(); }
    ~UISelectorVisual() override = default;

    UIElement* clone() override {
        auto* copy = new UISelectorVisual<T>();
        copy->copyVisualFrom(*this);
        return copy;
    }

    void onUpdate() override {
        UISelector<T>::onUpdate();
        if (!sameValue(this->value, shownValue) || refreshRequested) {
            refreshRequested = false;
            this->refreshContent();
        }
        shownValue = this->value;
    }

    bool refreshRequested = false;
    // The value the view shows.
    T shownValue{};

protected:
    void copyVisualFrom(UISelectorVisual<T>& other) {
        this->copySelectorFrom(other);
        refreshRequested = other.refreshRequested;
        shownValue = other.shownValue;
    }
};

} // namespace F2
