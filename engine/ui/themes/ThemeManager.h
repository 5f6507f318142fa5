#pragma once

#include "engine/renderer/Color.h"
#include "engine/ui/themes/VozThemeData.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace F2 {

class UIElement;

// The owner of the themes and the entry through which element trees are styled: the built-in style class
// of each element (bottom-up), then the style sheets, then each element's styleApplied hook (top-down).
// One instance, created on first use and never destroyed. Main thread only.
class ThemeManager {
public:
    using StyleClass = std::function<void(UIElement*)>;

    // Created on first use: loads every listed theme and makes the first current. Also installs the
    // element's style hooks (restyling, the style-sheet pass and "@" theme values).
    static ThemeManager* instance();

    // Styles the root and its subtree; nothing without a current theme.
    void applyStyle(UIElement* root);
    // Runs the built-in style class the element's class names, when there is one.
    void applyStyleClass(UIElement* element);
    // Registers the built-in classes bound to the current theme, once per current theme.
    void registerStyleClasses();
    // Makes the listed theme current (nothing for a name that is not listed); restyles nothing.
    void setTheme(const std::string& name);
    std::shared_ptr<VozThemeData> findTheme(const std::string& name) const;
    std::shared_ptr<VozThemeData> loadTheme(const std::string& name) { return loadThemeData(name); }
    static bool isWhiteTheme();
    // The current theme's variable text (cached per theme), and as a colour (transparent black when none).
    std::string getThemeText(const std::string& key);
    Color getThemeValue(const std::string& key);
    // Colours a scroll bar's parts from the current theme and makes them follow the pointer.
    static void styleScrollBar(UIElement* scrollBar);

    std::shared_ptr<VozThemeData> currentTheme;
    const std::vector<std::shared_ptr<VozThemeData>>& themes() const { return m_themes; }
    const std::map<std::string, StyleClass>& styleClasses() const { return m_styleClasses; }

private:
    ThemeManager();
    void addStyleClass(const std::string& name, StyleClass function);

    std::vector<std::shared_ptr<VozThemeData>> m_themes;
    std::map<std::string, StyleClass> m_styleClasses;
    bool m_styleClassesRegistered = false;
    std::vector<std::pair<UIElement*, bool>> m_classStack;
    std::deque<UIElement*> m_hookQueue;

    friend void registerBuiltInStyleClasses(ThemeManager& manager,
                                            const std::shared_ptr<VozThemeData>& theme);
};

// The catalogue of built-in style classes, bound to the theme.
void registerBuiltInStyleClasses(ThemeManager& manager, const std::shared_ptr<VozThemeData>& theme);

} // namespace F2
