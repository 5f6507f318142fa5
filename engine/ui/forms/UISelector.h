#pragma once

#include "engine/ui/widgets/UIControl.h"

namespace F2 {

// A control that holds one value of type T. The value is a plain member: whoever changes it writes it, and
// the visual selectors notice the change at their next update.
template <class T> class UISelector : public UIControl {
public:
    UISelector() { registerTrackedDrawing<UISelector<T>>(); }
    ~UISelector() override = default;

    UIElement* clone() override {
        auto* copy = new UISelector<T>();
        copy->copySelectorFrom(*this);
        return copy;
    }

    T value{};

protected:
    void copySelectorFrom(UISelector<T>& other) {
        copyPropertiesFrom(static_cast<UIControl&>(other));
        value = other.value;
    }
};

} // namespace F2
