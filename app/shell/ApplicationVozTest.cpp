#include "app/shell/ApplicationVoz.h"

#include "app/shell/StartupSwitches.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppCoreWindows.h"
#include "engine/io/testing/TempDir.h"
#include "engine/text/UString.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>

namespace F2 {
namespace {

class ApplicationVozTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        ASSERT_TRUE(m_core.ensureDataFolder());
        m_core.setStageTickForTesting([](int) {});
        currentLanguage() = "en";
        currentLocaleName() = "en_US";
        startupSwitches() = {};
    }
    void TearDown() override {
        currentLanguage() = "en";
        currentLocaleName() = "en_US";
        startupSwitches() = {};
    }

    test::TempDir m_home;
    AppCoreWindows m_core;
};

TEST_F(ApplicationVozTest, DoesItsWorkEveryFrameUntilItExits) {
    {
        ApplicationVoz application(m_core);
        application.run();
        EXPECT_TRUE(application.isRunning());
        m_core.processFrame();
        m_core.processFrame();
        EXPECT_EQ(application.framesWorked(), 2u);
        application.exit();
        EXPECT_FALSE(application.isRunning());
    }
    // Gone with its hook: frames go on without it.
    m_core.processFrame();
}

TEST_F(ApplicationVozTest, LocalisationFromTheStoredSettingsAndTheSwitch) {
    const struct {
        const char* cfg;
        const char* localeSwitch;
        const char* language;
        const char* locale;
    } cases[] = {
        {"", "", "en", "en_US"},
        {R"({"locale":"th","user_locale":"th_TH"})", "", "th", "th_TH"},
        {R"({"locale":"","user_locale":7})", "", "en", "en_US"},
        {R"({"locale":"th","user_locale":"th_TH"})", "ru_RU", "ru", "ru_RU"},
        {R"({"locale":"th","user_locale":"th_TH"})", "r", "th", "th_TH"},
        {"not json", "es_ES", "es", "es_ES"},
        {R"({"locale":"en","user_locale":"en_US"})", "tr_TR", "tr", "tr_TR"},
    };
    for (const auto& c : cases) {
        currentLanguage() = "en";
        currentLocaleName() = "en_US";
        ASSERT_TRUE(m_core.writeDataFile("cfg.dat", c.cfg));
        startupSwitches().locale = c.localeSwitch;
        ApplicationVoz application(m_core, StartupConfig::read(m_core));
        application.setUpLocalisation();
        EXPECT_EQ(currentLanguage(), c.language) << c.cfg << " / " << c.localeSwitch;
        EXPECT_EQ(currentLocaleName(), c.locale) << c.cfg << " / " << c.localeSwitch;
        // Case mapping follows the interface language.
        EXPECT_EQ(UString::turkicCasing(), std::string_view(c.language) == "tr")
            << c.cfg << " / " << c.localeSwitch;
    }
    UString::setCaseLanguage("en");
}

} // namespace
} // namespace F2
