#include "engine/ui/controls/ElementAttributes.h"

#include "engine/ui/element/AttributeRegistry.h"

namespace F2 {

void fallBackToElementAttributes(AttributeRegistry& table) {
    table.fallbackSetter = [](std::string_view name, UIElement* element, std::string_view value) {
        return AttributeRegistry::instance().set(name, element, value);
    };
    table.fallbackGetter = [](std::string_view name, UIElement* element) {
        return AttributeRegistry::instance().get(name, element);
    };
}

} // namespace F2
