#include "engine/ui/html/CssSelector.h"

#include "engine/base/Logger.h"

namespace F2::html {

const PropertyMap& CssSelector::findClass(const std::string& name) const {
    static const PropertyMap empty;
    const auto found = m_classes.find(name);
    return found == m_classes.end() ? empty : found->second;
}

void addCssClass(CssSelector& selector, const std::string& name, const PropertyMap& properties) {
    if (name.empty()) {
        getLogger().error("Empty css class name!");
        return;
    }
    auto [entry, inserted] = selector.m_classes.try_emplace(name, properties);
    if (inserted)
        return;
    for (const auto& [property, value] : properties)
        entry->second[property] = value;
}

} // namespace F2::html
