#pragma once

#include "app/shell/StartupConfig.h"

#include <cstdint>
#include <memory>

namespace F2 {

class AppCoreCommon;
class FirstScreen;
class GalleryScreen;
class HtmlDemoScreen;
class ModelsDemoScreen;
class SettingsDemoScreen;

// The application object. It is created once the message-queue service is registered, does the
// application's share of every frame, and ends the application when the core exits.
class ApplicationVoz {
public:
    // `stored`: "cfg.dat" as the entry read it.
    explicit ApplicationVoz(AppCoreCommon& core, StartupConfig stored = {});
    ~ApplicationVoz();
    ApplicationVoz(const ApplicationVoz&) = delete;
    ApplicationVoz& operator=(const ApplicationVoz&) = delete;

    // Runs the start-up steps on the main thread, after "Running application...".
    void run();
    // The interface language and the user's locale: "locale" and "user_locale" of "cfg.dat" when not
    // empty, then the "locale" switch when it is longer than one character.
    void setUpLocalisation();
    // The application's work at the start of every frame.
    void frameWork();
    // Logs "Exiting application..."; called once by the core's exit.
    void exit();

    bool isRunning() const { return m_running; }
    std::uint64_t framesWorked() const { return m_framesWorked; }
    // The screen built at start and opened on the view manager; null before run.
    FirstScreen* firstScreen() const { return m_firstScreen.get(); }
    // The demo screen the "screen" switch opened instead; null without one.
    HtmlDemoScreen* demoScreen() const { return m_demoScreen.get(); }
    // The widget gallery the "screen" switch opened instead; null without one.
    GalleryScreen* galleryScreen() const { return m_galleryScreen.get(); }
    // The item-views demo screen ("-screen models"); null without it.
    ModelsDemoScreen* modelsScreen() const { return m_modelsScreen.get(); }
    // The settings demo screen ("-screen settings" or "-screen settings/<page>"); null without it.
    SettingsDemoScreen* settingsScreen() const { return m_settingsScreen.get(); }

private:
    AppCoreCommon& m_core;
    const StartupConfig m_stored;
    bool m_running = false;
    bool m_exited = false;
    std::uint64_t m_framesWorked = 0;
    std::unique_ptr<FirstScreen> m_firstScreen;
    std::unique_ptr<HtmlDemoScreen> m_demoScreen;
    std::unique_ptr<GalleryScreen> m_galleryScreen;
    std::unique_ptr<ModelsDemoScreen> m_modelsScreen;
    std::unique_ptr<SettingsDemoScreen> m_settingsScreen;
};

} // namespace F2
