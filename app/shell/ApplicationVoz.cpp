#include "app/shell/ApplicationVoz.h"

#include "app/shell/StartupSwitches.h"
#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppCore.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/UString.h"

#include <rapidjson/document.h>

namespace F2 {

ApplicationVoz::ApplicationVoz(AppCoreCommon& core)
    : m_core(core) {
    m_core.setFrameWork([this] { frameWork(); });
}

ApplicationVoz::~ApplicationVoz() {
    if (!m_exited)
        exit();
    m_core.setFrameWork(nullptr);
}

void ApplicationVoz::run() {
    getLogger().info("Running application...");
    m_running = true;
    setUpLocalisation();
}

void ApplicationVoz::setUpLocalisation() {
    if (AppCore* platform = m_core.platform()) {
        const std::string text = platform->readDataFile("cfg.dat");
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        if (!text.empty() && !document.HasParseError() && document.IsObject()) {
            const auto take = [&document](const char* key, std::string& value) {
                const auto it = document.FindMember(key);
                if (it != document.MemberEnd() && it->value.IsString() && it->value.GetStringLength() > 0)
                    value.assign(it->value.GetString(), it->value.GetStringLength());
            };
            take("locale", currentLanguage());
            take("user_locale", currentLocaleName());
        }
    }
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
