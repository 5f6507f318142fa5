#include "app/shell/ApplicationVoz.h"

#include "app/shell/FirstScreen.h"
#include "app/shell/HtmlDemoScreen.h"
#include "app/shell/StartupSwitches.h"
#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/UString.h"
#include "engine/ui/views/UIViewManager.h"

#include <utility>

namespace F2 {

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
}

void ApplicationVoz::run() {
    getLogger().info("Running application...");
    m_running = true;
    setUpLocalisation();
    // Screens take the theme the user chose last ("theme" of "cfg.dat"), else the first listed.
    if (startupSwitches().screen == "html") {
        m_demoScreen = std::make_unique<HtmlDemoScreen>();
        UIViewManager& views = UIViewManager::instance();
        views.addView(m_demoScreen.get());
        if (m_demoScreen->build(m_stored.stringValue("theme"))) {
            views.openView(m_demoScreen.get());
            return;
        }
        views.closeView(m_demoScreen.get());
        m_demoScreen.reset();
    } else if (!startupSwitches().screen.empty()) {
        getLogger().warn("Unknown screen '{}'; opening the first screen", startupSwitches().screen);
    }
    m_firstScreen = std::make_unique<FirstScreen>();
    UIViewManager& views = UIViewManager::instance();
    views.addView(m_firstScreen.get());
    m_firstScreen->build(m_stored.stringValue("theme"));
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
