#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace F2 {

// The main window's placement kept between runs in "desktop.cfg" of the data folder, as one JSON object:
// {"x":..,"y":..,"width":..,"height":..,"maximized":..,"fullscreen":..}.
struct DesktopConfig {
    static constexpr const char* fileName = "desktop.cfg";

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool hasGeometry = false; // position and a positive size were read
    bool maximized = false;
    bool fullScreen = false;

    // Nothing for empty text or text that is not such an object; members of the wrong type are skipped.
    static std::optional<DesktopConfig> parse(std::string_view text);
    std::string toJson() const;
};

} // namespace F2
