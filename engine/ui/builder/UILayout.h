#pragma once

#include "engine/ui/builder/PointerSetter.h"

#include <cstdint>
#include <memory>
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
        variable = nullptr;
        m_setters.try_emplace(name, std::make_unique<ConcretePointerSetter<T>>(&variable));
    }
    // Every element of the subtree (breadth first, the root first) whose name is bound goes to its setter;
    // with several of one name the last met stays.
    void bindElements(UIElement* root);
    // Every bound variable is set (true when nothing is bound).
    bool allBound() const;

private:
    std::string m_source;
    std::int32_t m_kind = InlineText;
    std::unordered_map<std::string, std::unique_ptr<PointerSetter>> m_setters;
};

} // namespace F2
