#pragma once

#include "engine/ui/element/ElementRef.h"

namespace F2 {

class UIElement;

// The element a weak element handle still reaches, taken once: null when the element is gone. It does not
// keep the element alive. The application keeps its box roots (and some views) in weak handles and reaches
// them through a wrap.
class UIElementWrap {
public:
    explicit UIElementWrap(const ElementRef& handle);
    virtual ~UIElementWrap();

    // Points the handle at the element (or at nothing when it is null).
    static void reset(ElementRef& handle, UIElement* element);

    UIElement* element = nullptr;
};

// The typed form: the element as a T, null when it is gone or of another class.
template <class T> class ElementTWrap : public UIElementWrap {
public:
    explicit ElementTWrap(const ElementRef& handle)
        : UIElementWrap(handle) {}

    T* get() const { return dynamic_cast<T*>(element); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

} // namespace F2
