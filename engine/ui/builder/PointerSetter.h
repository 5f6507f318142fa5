#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace F2 {

class UIElement;

// Hands a built element to the caller's pointer variable that a layout bound to its name.
class PointerSetter {
public:
    virtual ~PointerSetter() = default;
    virtual void set(const std::string& name, UIElement* element) = 0;
    virtual bool isBound() const = 0;
    virtual std::unique_ptr<PointerSetter> clone() const = 0;
};

// Reports an element bound to a pointer of a class it is not (critical level).
void reportPointerTypeMismatch(const std::string& name, const UIElement& element,
                               const std::type_info& pointer);

// The setter of a pointer to T; an element of another class is reported and left out (the variable stays as
// it was, so that it never holds an element of another type).
template <class T> class ConcretePointerSetter final : public PointerSetter {
public:
    explicit ConcretePointerSetter(T** target)
        : m_target(target) {}
    void set(const std::string& name, UIElement* element) override {
        if (!m_target || !element)
            return;
        if (T* typed = dynamic_cast<T*>(element))
            *m_target = typed;
        else
            reportPointerTypeMismatch(name, *element, typeid(T));
    }
    bool isBound() const override { return m_target && *m_target; }
    std::unique_ptr<PointerSetter> clone() const override {
        return std::make_unique<ConcretePointerSetter<T>>(m_target);
    }

private:
    T** m_target;
};

} // namespace F2
