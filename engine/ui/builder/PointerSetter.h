#pragma once

#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace F2 {

class UIElement;

// Hands a built element to the caller's pointer variable that a layout bound to its name.
class PointerSetter {
public:
    virtual ~PointerSetter() = default;
    // Stores the element into the target variable (for a typed setter only an element of that class).
    virtual void assign(const std::string& name, UIElement* element) = 0;
    // The setter has a target and the target holds an element.
    virtual bool isSet() const = 0;
    // Constructs a setter of the same type and target in `storage` and clears the target variable.
    virtual void copyInto(void* storage) = 0;
};

// Reports an element bound to a pointer of a class it is not.
void reportPointerTypeMismatch(const std::string& name, const UIElement& element,
                               const std::type_info& pointer);

// The setter of a pointer to T; an element of another class is reported and left out (the variable stays as
// it was, so that it never holds an element of another type). Every instantiation has the same size, so a
// binding keeps its setter in place.
template <class T> class ConcretePointerSetter final : public PointerSetter {
public:
    explicit ConcretePointerSetter(T** target)
        : m_target(target) {}
    void assign(const std::string& name, UIElement* element) override {
        if (!m_target || !element)
            return;
        if constexpr (std::is_same_v<T, UIElement>) {
            *m_target = element;
        } else if (T* typed = dynamic_cast<T*>(element)) {
            *m_target = typed;
        } else {
            reportPointerTypeMismatch(name, *element, typeid(T));
        }
    }
    bool isSet() const override { return m_target && *m_target; }
    void copyInto(void* storage) override {
        new (storage) ConcretePointerSetter<T>(m_target);
        if (m_target)
            *m_target = nullptr;
    }

private:
    T** m_target;
};

} // namespace F2
