#pragma once

#include "engine/ui/views/UIView.h"

#include <cstddef>
#include <string>

namespace F2 {

// The first screen of the program, a view of the view manager: built from "layouts/first_screen.vui" into
// its root element and styled with the current theme; the view manager restyles it when the media state
// changes.
class FirstScreen final : public UIView {
public:
    static constexpr const char* layoutPath = "layouts/first_screen.vui";

    FirstScreen();
    ~FirstScreen() override;

    const char* name() const override { return "first_screen"; }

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

    UIElement* m_screen = nullptr;
    UIElement* m_themeLabel = nullptr;
};

} // namespace F2
