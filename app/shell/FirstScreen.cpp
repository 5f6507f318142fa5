#include "app/shell/FirstScreen.h"

#include "engine/base/Logger.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/themes/ThemeManager.h"

#include <vector>

namespace F2 {

FirstScreen::FirstScreen(UIElement* root)
    : m_root(root) {}

FirstScreen::~FirstScreen() {
    if (m_mediaConnection)
        m_mediaConnection->disconnect();
}

bool FirstScreen::build(const std::string& theme) {
    if (!m_root)
        return false;
    UIBuilder* builder = UIBuilder::instance();
    builder->loadAttributeBundlesFile();
    UILayout layout;
    layout.bind("firstScreen", m_screen);
    layout.bind("themeName", m_themeLabel);
    layout.setFile(layoutPath);
    builder->build(m_root, layout);
    if (!layout.allBound()) {
        getLogger().error("The first screen could not be built from '{}'", layoutPath);
        return false;
    }
    ThemeManager* themes = ThemeManager::instance();
    if (!theme.empty())
        themes->setTheme(theme);
    m_mediaConnection = ui::styles::StyleSheet::instance().mediaChanged.connect(
        [this] { ui::styles::StyleSheet::instance().applyStyles(m_root); });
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
    themes->applyStyle(m_root);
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
