#include "app/shell/FirstScreen.h"

#include "engine/base/Logger.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/ThemeManager.h"

#include <vector>

namespace F2 {

FirstScreen::FirstScreen() {
    element().setName("firstScreenView");
    element().setWidthMode(SizeFullscreen);
    element().setHeightMode(SizeFullscreen);
}

FirstScreen::~FirstScreen() = default;

bool FirstScreen::build(const std::string& theme) {
    UIBuilder* builder = UIBuilder::instance();
    builder->loadAttributeBundlesFile();
    UILayout layout;
    layout.bind("firstScreen", m_screen);
    layout.bind("themeName", m_themeLabel);
    layout.setFile(layoutPath);
    builder->build(&element(), layout);
    if (!layout.allBound()) {
        getLogger().error("The first screen could not be built from '{}'", layoutPath);
        return false;
    }
    ThemeManager* themes = ThemeManager::instance();
    if (!theme.empty())
        themes->setTheme(theme);
    applyTheme();
    getLogger().info("First screen built: {} elements, theme '{}'", elementCount(),
                     themes->currentTheme ? themes->currentTheme->name : std::string());
    return true;
}

bool FirstScreen::switchTheme(const std::string& theme) {
    ThemeManager* themes = ThemeManager::instance();
    if (!themes->findTheme(theme))
        return false;
    themes->setTheme(theme);
    applyTheme();
    getLogger().info("Theme '{}' applied to {} elements", theme, elementCount());
    return true;
}

void FirstScreen::applyTheme() {
    ThemeManager* themes = ThemeManager::instance();
    if (m_themeLabel && themes->currentTheme)
        m_themeLabel->setText(UString::fromUtf8(themes->currentTheme->name));
    themes->applyStyle(&element());
}

std::size_t FirstScreen::elementCount() const {
    if (!m_screen)
        return 0;
    std::size_t count = 0;
    std::vector<UIElement*> pending{m_screen};
    while (!pending.empty()) {
        UIElement* element = pending.back();
        pending.pop_back();
        ++count;
        for (UIElement* child : element->childList())
            pending.push_back(child);
    }
    return count;
}

} // namespace F2
