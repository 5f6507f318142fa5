#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace F2 {

class UIElement;

using AttributeSetter = bool (*)(UIElement* element, std::string_view value);
using AttributeGetter = std::string (*)(UIElement* element);

// The markup attributes of one element class: setter and getter by the 32-bit FNV-1a hash of the name (exact,
// case-sensitive), and two fallbacks for names it does not hold. The first registration of a name wins.
// Each class's registry is made on first use and kept until exit.
class AttributeRegistry {
public:
    using FallbackSetter = bool (*)(std::string_view name, UIElement* element, std::string_view value);
    using FallbackGetter = std::string (*)(std::string_view name, UIElement* element);

    // The base element's registry, holding its 81 attributes; its fallback setter applies attribute bundles.
    static AttributeRegistry& instance();
    static std::uint32_t key(std::string_view name);

    void registerAttribute(const char* name, std::size_t length, AttributeSetter setter,
                           AttributeGetter getter);
    void registerAttribute(std::string_view name, AttributeSetter setter, AttributeGetter getter) {
        registerAttribute(name.data(), name.size(), setter, getter);
    }
    bool set(std::string_view name, UIElement* element, std::string_view value) const;
    std::string get(std::string_view name, UIElement* element) const;
    bool contains(std::string_view name) const { return m_entries.count(key(name)) != 0; }
    std::size_t size() const { return m_entries.size(); }

    // Fallbacks for the tables of element classes: the base element's attributes.
    static bool setOnElement(std::string_view name, UIElement* element, std::string_view value);
    static std::string getFromElement(std::string_view name, UIElement* element);

    FallbackGetter fallbackGetter = nullptr;
    FallbackSetter fallbackSetter = nullptr;

private:
    // The base registry's 81 names in their order.
    void registerAll();

    struct Entry {
        AttributeSetter setter;
        AttributeGetter getter;
    };
    std::unordered_map<std::uint32_t, Entry> m_entries;
};

// The base registry's getter as a free function, for code that reads an element's attribute by name.
std::string elementAttribute(UIElement* element, std::string_view name);
} // namespace F2
