#include "engine/ui/builder/UILayout.h"

#include "engine/base/Logger.h"
#include "engine/ui/element/UIElement.h"

#include <cstdlib>
#include <cxxabi.h>
#include <deque>
#include <memory>

namespace F2 {

namespace {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

void reportPointerTypeMismatch(const std::string& name, const UIElement& element,
                               const std::type_info& pointer) {
    getLogger().critical("Trying to assign and object '{}' of type '{}' to the pointer of type '{}'", name,
                         readableTypeName(typeid(element)), readableTypeName(pointer));
}

UILayout::UILayout() {
    m_bindings.reserve(8);
}

void UILayout::setText(std::string text) {
    m_source = std::move(text);
    m_kind = InlineText;
}

void UILayout::setTemplate(std::string name) {
    m_source = std::move(name);
    m_kind = TemplateName;
}

void UILayout::setFile(std::string path) {
    m_source = std::move(path);
    m_kind = FilePath;
}

void UILayout::bindElements(UIElement* root) {
    if (!root || m_bindings.empty())
        return;
    std::deque<UIElement*> queue{root};
    while (!queue.empty()) {
        UIElement* element = queue.front();
        queue.pop_front();
        if (!element->name().empty()) {
            if (auto found = m_bindings.find(element->name().str());
                found != m_bindings.end() && found->second.constructed)
                found->second.setter()->assign(found->first, element);
        }
        for (UIElement* child : element->childList())
            queue.push_back(child);
    }
}

bool UILayout::allBound() const {
    for (const auto& [name, binding] : m_bindings) {
        if (binding.constructed && !binding.setter()->isSet())
            return false;
    }
    return true;
}

} // namespace F2
