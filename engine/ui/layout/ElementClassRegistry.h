#pragma once

#include "engine/ui/markup/NamePool.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace F2 {

class AttributeRegistry;
class UIElement;

using ElementFactory = UIElement* (*)();

// One record per element class: its markup tag (interned in the tag pool; null until the class is
// registered under a tag), its run-time type, the record of the class whose attributes it falls back to,
// the factory that makes a new element of the class, and its attribute table when it has its own.
struct ElementClassInfo {
    explicit ElementClassInfo(std::type_index classType)
        : type(classType) {}

    InternedName name;
    std::type_index type;
    const ElementClassInfo* base = nullptr;
    std::int32_t reserved = 0;
    ElementFactory factory = nullptr;
    AttributeRegistry* attributes = nullptr;

    UIElement* create() const { return factory ? factory() : nullptr; }
};

// The one table of element classes, by markup tag and by run-time type, made on first use and kept until
// exit. An existing key keeps its record: the first registration of a tag, and of a class, wins. Main
// thread only (registration happens before the first markup is read).
class ElementClassRegistry {
public:
    static ElementClassRegistry& instance();

    const ElementClassInfo* find(std::string_view tag) const;
    const ElementClassInfo* find(std::type_index type) const;
    // The record of the element's exact class.
    const ElementClassInfo* find(const UIElement& element) const;
    // A new element of the class registered under the tag; null when none is.
    UIElement* create(std::string_view tag) const;

    std::unordered_map<std::string, ElementClassInfo*>& byName() { return m_byName; }
    std::unordered_map<std::type_index, ElementClassInfo*>& byType() { return m_byType; }

private:
    ElementClassRegistry();

    std::unordered_map<std::string, ElementClassInfo*> m_byName;
    std::unordered_map<std::type_index, ElementClassInfo*> m_byType;
};

// The record of class T, made on first use.
template <class T> ElementClassInfo& elementClassInfo() {
    static ElementClassInfo* record = new ElementClassInfo(std::type_index(typeid(T)));
    return *record;
}

// Names the record after the tag (the name it held before is released), sets its factory and enters it
// under the tag and under its type.
void registerElementClass(ElementClassInfo& record, const char* tag, ElementFactory factory);

template <class T> ElementClassInfo& registerElementClass(const char* tag) {
    ElementClassInfo& record = elementClassInfo<T>();
    registerElementClass(record, tag, [] { return static_cast<UIElement*>(new T()); });
    return record;
}

// The names other parts of the program use for the same table.
using ElementType = ElementClassInfo;
using ElementClassRecord = ElementClassInfo;
inline ElementClassRegistry& uiTypeRegistry() {
    return ElementClassRegistry::instance();
}
inline std::unordered_map<std::string, ElementClassInfo*>& elementTypesByName() {
    return ElementClassRegistry::instance().byName();
}
inline std::unordered_map<std::type_index, ElementClassInfo*>& elementTypesByType() {
    return ElementClassRegistry::instance().byType();
}
template <class T> ElementClassInfo& registerElementType(const char* tag) {
    return registerElementClass<T>(tag);
}

} // namespace F2
