#pragma once

#include "engine/ui/builder/PointerSetter.h"

#include <cstdint>
#include <new>
#include <string>
#include <unordered_map>

namespace F2 {

class UIElement;

// A layout request: the source (inline layout text, template name or layout file path) and the names of
// the elements whose addresses the caller wants back.
class UILayout {
public:
    enum Kind : std::int32_t { InlineText = 0, TemplateName = 1, FilePath = 2 };

    UILayout();
    void setText(std::string text);
    void setTemplate(std::string name);
    void setFile(std::string path);
    const std::string& source() const { return m_source; }
    std::int32_t kind() const { return m_kind; }

    // Sets the variable to null now and fills it when an element of that name and class is built; a
    // second bind of a name keeps the first variable.
    template <class T> void bind(const std::string& name, T*& variable) {
        static_assert(sizeof(ConcretePointerSetter<T>) == sizeof(Binding::storage));
        variable = nullptr;
        auto [entry, inserted] = m_bindings.try_emplace(name);
        if (!inserted)
            return;
        ConcretePointerSetter<T>(&variable).copyInto(entry->second.storage);
        entry->second.constructed = true;
    }
    // Every element of the subtree (breadth first, the root first) whose name is bound goes to its setter;
    // with several of one name the last met stays.
    void bindElements(UIElement* root);
    // Every bound variable is set (true when nothing is bound).
    bool allBound() const;

private:
    std::string m_source;
    std::int32_t m_kind = InlineText;
    // A name's setter, constructed in place.
    struct Binding {
        Binding() = default;
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
        ~Binding() {
            if (constructed)
                setter()->~PointerSetter();
        }
        PointerSetter* setter() { return std::launder(reinterpret_cast<PointerSetter*>(storage)); }
        const PointerSetter* setter() const {
            return std::launder(reinterpret_cast<const PointerSetter*>(storage));
        }

        alignas(
            ConcretePointerSetter<UIElement>) unsigned char storage[sizeof(ConcretePointerSetter<UIElement>)];
        bool constructed = false;
    };
    std::unordered_map<std::string, Binding> m_bindings;
};

} // namespace F2
