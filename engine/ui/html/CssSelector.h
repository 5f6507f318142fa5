#pragma once

#include "engine/ui/html/Forward.h"

#include <memory>
#include <string>

namespace F2 {
class VozThemeData;
}

namespace F2::html {

// An HTML view's table of named style classes ("*", tag names such as "p" or "a:hover", and the class
// attributes of its texts), with the placeholder settings its documents hand to their media tags. Made
// by the view and shared with every document it builds. UI thread.
class CssSelector {
public:
    // The class's properties; a shared empty map when there is no such class (none is made).
    const PropertyMap& findClass(const std::string& name) const;
    bool hasClass(const std::string& name) const { return m_classes.count(name) != 0; }

    // The theme whose colours were installed last (the theme install compares it).
    std::shared_ptr<VozThemeData> theme() const { return m_theme.lock(); }
    void setTheme(const std::shared_ptr<VozThemeData>& theme) { m_theme = theme; }

    bool spinnerEnabled() const { return m_spinnerEnabled; }
    void setSpinnerEnabled(bool enabled) { m_spinnerEnabled = enabled; }
    const std::string& placeholderBackground() const { return m_placeholderBackground; }
    const std::string& placeholderImageTint() const { return m_placeholderImageTint; }
    const std::string& placeholderImage() const { return m_placeholderImage; }
    const std::string& spinnerColor() const { return m_spinnerColor; }
    void setPlaceholderBackground(std::string color) { m_placeholderBackground = std::move(color); }
    void setPlaceholderImageTint(std::string color) { m_placeholderImageTint = std::move(color); }
    void setPlaceholderImage(std::string name) { m_placeholderImage = std::move(name); }
    void setSpinnerColor(std::string color) { m_spinnerColor = std::move(color); }

private:
    friend void addCssClass(CssSelector& selector, const std::string& name, const PropertyMap& properties);

    std::unordered_map<std::string, PropertyMap> m_classes;
    std::weak_ptr<VozThemeData> m_theme;
    bool m_spinnerEnabled = false;
    std::string m_placeholderBackground;
    std::string m_placeholderImageTint;
    std::string m_placeholderImage;
    std::string m_spinnerColor;
};

// Merges the properties into the named class, making it when it is new: given properties replace the
// class's values of the same name, the others stay. An empty name logs "Empty css class name!".
void addCssClass(CssSelector& selector, const std::string& name, const PropertyMap& properties);

} // namespace F2::html
