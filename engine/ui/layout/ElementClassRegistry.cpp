#include "engine/ui/layout/ElementClassRegistry.h"

#include "engine/ui/element/UIElement.h"

namespace F2 {

ElementClassRegistry::ElementClassRegistry() {
    m_byName.max_load_factor(1.0f);
    m_byName.rehash(8);
    m_byType.max_load_factor(1.0f);
    m_byType.rehash(8);
    // The element reports the tag of its class as its type name; a hook installed by the style layer
    // takes precedence.
    auto& hooks = UIElement::styleHooks();
    if (!hooks.tagName) {
        hooks.tagName = [this](const UIElement* element) {
            const ElementClassInfo* record = element ? find(*element) : nullptr;
            return record && !record->name.isNull() ? record->name.str() : std::string();
        };
    }
}

ElementClassRegistry& ElementClassRegistry::instance() {
    static ElementClassRegistry* registry = new ElementClassRegistry();
    return *registry;
}

const ElementClassInfo* ElementClassRegistry::find(std::string_view tag) const {
    const auto it = m_byName.find(std::string(tag));
    return it != m_byName.end() ? it->second : nullptr;
}

const ElementClassInfo* ElementClassRegistry::find(std::type_index type) const {
    const auto it = m_byType.find(type);
    return it != m_byType.end() ? it->second : nullptr;
}

const ElementClassInfo* ElementClassRegistry::find(const UIElement& element) const {
    return find(std::type_index(typeid(element)));
}

UIElement* ElementClassRegistry::create(std::string_view tag) const {
    const ElementClassInfo* record = find(tag);
    return record ? record->create() : nullptr;
}

void registerElementClass(ElementClassInfo& record, const char* tag, ElementFactory factory) {
    record.name = tag ? InternedName(NamePool::tagPool(), tag) : InternedName();
    record.factory = factory;
    ElementClassRegistry& registry = ElementClassRegistry::instance();
    if (tag)
        registry.byName().emplace(tag, &record);
    registry.byType().emplace(record.type, &record);
}

} // namespace F2
