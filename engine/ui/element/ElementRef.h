#pragma once

#include <memory>

namespace F2 {

class UIElement;

// The cell every weak reference to an element points at; the element clears it and drops its own share in
// its destructor.
using ElementHandle = std::shared_ptr<UIElement*>;

// A weak reference to an element, taken from its handle: get() answers the element while it exists and null
// after its destructor ran. Cheap to copy; safe to keep anywhere on the main thread.
class ElementRef {
public:
    ElementRef() = default;
    explicit ElementRef(const ElementHandle& handle)
        : m_cell(handle) {}
    explicit ElementRef(const UIElement* element);

    UIElement* get() const {
        const auto cell = m_cell.lock();
        return cell ? *cell : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    // Same cell: both were taken from one element's handle.
    bool refersTo(const UIElement* element) const;
    void reset() { m_cell.reset(); }

private:
    std::weak_ptr<UIElement*> m_cell;
};

} // namespace F2
