#pragma once

#include "engine/base/Signal.h"

#include <cstddef>
#include <memory>
#include <string>

namespace F2 {

class UIElement;

// The first screen of the program: built from "layouts/first_screen.vui" under the main tree's root and
// styled with the current theme; restyled when the media state changes and when the theme is switched.
class FirstScreen {
public:
    static constexpr const char* layoutPath = "layouts/first_screen.vui";

    explicit FirstScreen(UIElement* root);
    ~FirstScreen();
    FirstScreen(const FirstScreen&) = delete;
    FirstScreen& operator=(const FirstScreen&) = delete;

    // Builds the screen and styles it with the named theme (the current one when empty or not listed);
    // false when the layout cannot be built.
    bool build(const std::string& theme);
    // Makes the theme current and restyles the screen; false for a theme that is not listed.
    bool switchTheme(const std::string& theme);

    UIElement* screen() const { return m_screen; }
    // The screen's elements, itself included.
    std::size_t elementCount() const;

private:
    void applyTheme();

    UIElement* m_root;
    UIElement* m_screen = nullptr;
    UIElement* m_themeLabel = nullptr;
    connection m_mediaConnection;
};

} // namespace F2
