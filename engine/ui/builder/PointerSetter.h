#pragma once

#include <memory>
#include <string>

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

// The setter of a pointer to T; an element of another class is left out (the variable stays as it was).
template <class T> class ConcretePointerSetter final : public PointerSetter {
public:
    explicit ConcretePointerSetter(T** target)
        : m_target(target) {}
    void set(const std::string&, UIElement* element) override {
        if (!m_target || !element)
            return;
        if (T* typed = dynamic_cast<T*>(element))
            *m_target = typed;
    }
    bool isBound() const override { return m_target && *m_target; }
    std::unique_ptr<PointerSetter> clone() const override {
        return std::make_unique<ConcretePointerSetter<T>>(m_target);
    }

private:
    T** m_target;
};

} // namespace F2
