#include "app/shell/ApplicationVoz.h"

#include "app/shell/FirstScreen.h"
#include "app/shell/GalleryScreen.h"
#include "app/shell/HtmlDemoScreen.h"
#include "app/shell/ModelsDemoScreen.h"
#include "app/shell/SettingsDemoScreen.h"
#include "app/shell/StartupSwitches.h"
#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/UString.h"
#include "engine/ui/views/UIViewManager.h"

#include <memory>
#include <string>
#include <utility>

namespace F2 {

namespace {

// Builds the demo screen and opens it on the view manager; a screen that cannot be built is dropped.
template <class Screen, typename... Extra>
bool openDemoScreen(std::unique_ptr<Screen>& screen, const std::string& theme, const Extra&... extra) {
    screen = std::make_unique<Screen>();
    UIViewManager& views = UIViewManager::instance();
    views.addView(screen.get());
    if (screen->build(theme, extra...)) {
        views.openView(screen.get());
        return true;
    }
    views.closeView(screen.get());
    screen.reset();
    return false;
}

} // namespace

ApplicationVoz::ApplicationVoz(AppCoreCommon& core, StartupConfig stored)
    : m_core(core)
    , m_stored(std::move(stored)) {
    m_core.setFrameWork([this] { frameWork(); });
}

ApplicationVoz::~ApplicationVoz() {
    if (!m_exited)
        exit();
    m_core.setFrameWork(nullptr);
    if (m_firstScreen)
        UIViewManager::instance().closeView(m_firstScreen.get());
    if (m_demoScreen)
        UIViewManager::instance().closeView(m_demoScreen.get());
    if (m_galleryScreen)
        UIViewManager::instance().closeView(m_galleryScreen.get());
    if (m_modelsScreen)
        UIViewManager::instance().closeView(m_modelsScreen.get());
    if (m_settingsScreen)
        UIViewManager::instance().closeView(m_settingsScreen.get());
}

void ApplicationVoz::run() {
    getLogger().info("Running application...");
    m_running = true;
    setUpLocalisation();
    // Screens take the theme the user chose last ("theme" of "cfg.dat"), else the first listed.
    const std::string& screen = startupSwitches().screen;
    const std::string theme = m_stored.stringValue("theme");
    if (screen == "html") {
        if (openDemoScreen(m_demoScreen, theme))
            return;
    } else if (screen == "gallery") {
        if (openDemoScreen(m_galleryScreen, theme))
            return;
    } else if (screen == "models") {
        if (openDemoScreen(m_modelsScreen, theme))
            return;
    } else if (screen == "settings" || screen.starts_with("settings/")) {
        const std::string page = screen.size() > 9 ? screen.substr(9) : std::string();
        if (openDemoScreen(m_settingsScreen, theme, page))
            return;
    } else if (!screen.empty()) {
        getLogger().warn("Unknown screen '{}'; opening the first screen", screen);
    }
    m_firstScreen = std::make_unique<FirstScreen>();
    UIViewManager& views = UIViewManager::instance();
    views.addView(m_firstScreen.get());
    m_firstScreen->build(theme);
    m_firstScreen->onLayout();
    views.openView(m_firstScreen.get());
}

void ApplicationVoz::setUpLocalisation() {
    const auto take = [this](const char* key, std::string& value) {
        if (std::string stored = m_stored.stringValue(key); !stored.empty())
            value = std::move(stored);
    };
    take("locale", currentLanguage());
    take("user_locale", currentLocaleName());
    applyLocaleSwitch(startupSwitches().locale);
    getLogger().info("Interface language '{}', locale '{}'", currentLanguage(), currentLocaleName());
    UString::setCaseLanguage(currentLanguage());
    MVLocalization::instance().loadStartupLanguage();
}

void ApplicationVoz::frameWork() {
    ++m_framesWorked;
}

void ApplicationVoz::exit() {
    if (m_exited)
        return;
    m_exited = true;
    m_running = false;
    getLogger().info("Exiting application...");
}

} // namespace F2
