#include "engine/ui/themes/ThemeManager.h"

#include "engine/ui/element/UIElement.h"
#include "engine/ui/styles/StyleSheet.h"

namespace F2 {

ThemeManager* ThemeManager::instance() {
    static ThemeManager* manager = [] {
        auto* created = new ThemeManager();
        UIElement::StyleHooks& hooks = UIElement::styleHooks();
        hooks.applyStyles = [](UIElement* element) {
            ui::styles::StyleSheet::instance().applyStyles(element);
        };
        hooks.restyleTree = [created](UIElement* element) { created->applyStyle(element); };
        hooks.themeText = [created](std::string_view key) {
            return created->currentTheme ? created->getThemeText(std::string(key)) : std::string();
        };
        return created;
    }();
    return manager;
}

ThemeManager::ThemeManager() {
    ui::styles::StyleSheet& sheet = ui::styles::StyleSheet::instance();
    const std::vector<std::string> names = sheet.themeNames();
    for (const std::string& name : names)
        m_themes.push_back(loadTheme(name));
    if (names.empty())
        return;
    if (std::shared_ptr<VozThemeData> first = findTheme(names.front())) {
        currentTheme = std::move(first);
        m_styleClassesRegistered = false;
        sheet.selectTheme(names.front());
        sheet.updateMedia();
    }
}

std::shared_ptr<VozThemeData> ThemeManager::findTheme(const std::string& name) const {
    for (const auto& theme : m_themes) {
        if (theme && theme->name == name)
            return theme;
    }
    return nullptr;
}

void ThemeManager::setTheme(const std::string& name) {
    std::shared_ptr<VozThemeData> theme = findTheme(name);
    if (!theme)
        return;
    currentTheme = std::move(theme);
    m_styleClassesRegistered = false;
    ui::styles::StyleSheet& sheet = ui::styles::StyleSheet::instance();
    sheet.selectTheme(name);
    sheet.updateMedia();
}

bool ThemeManager::isWhiteTheme() {
    return instance()->currentTheme->isWhiteTheme;
}

void ThemeManager::addStyleClass(const std::string& name, StyleClass function) {
    m_styleClasses.try_emplace(name, std::move(function));
}

void ThemeManager::registerStyleClasses() {
    if (m_styleClassesRegistered)
        return;
    m_styleClassesRegistered = true;
    m_styleClasses.clear();
    registerBuiltInStyleClasses(*this, currentTheme);
}

void ThemeManager::applyStyleClass(UIElement* element) {
    if (!element)
        return;
    auto found = m_styleClasses.find(element->className().str());
    if (found != m_styleClasses.end())
        found->second(element);
}

void ThemeManager::applyStyle(UIElement* root) {
    if (!currentTheme || !root)
        return;
    registerStyleClasses();

    m_classStack.push_back({root, true});
    while (!m_classStack.empty()) {
        auto& [element, firstVisit] = m_classStack.back();
        if (firstVisit) {
            firstVisit = false;
            UIElement* parent = element;
            for (UIElement* child : parent->childList())
                m_classStack.push_back({child, true});
        } else {
            UIElement* styled = element;
            m_classStack.pop_back();
            applyStyleClass(styled);
        }
    }

    ui::styles::StyleSheet::instance().applyStyles(root);

    m_hookQueue.push_back(root);
    while (!m_hookQueue.empty()) {
        UIElement* element = m_hookQueue.front();
        m_hookQueue.pop_front();
        for (UIElement* child : element->childList())
            m_hookQueue.push_front(child);
        element->styleApplied();
    }
}

std::string ThemeManager::getThemeText(const std::string& key) {
    VozThemeData& theme = *currentTheme;
    auto cached = theme.valueCache.find(key);
    if (cached == theme.valueCache.end()) {
        std::string text = ui::styles::StyleSheet::instance().getThemeVariable(theme.name, key);
        cached = theme.valueCache.emplace(key, std::move(text)).first;
    }
    return cached->second;
}

Color ThemeManager::getThemeValue(const std::string& key) {
    return parseColorString(getThemeText(key));
}

} // namespace F2
