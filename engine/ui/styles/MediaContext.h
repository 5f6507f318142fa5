#pragma once

#include <cstdint>
#include <string>

namespace F2::ui::styles {

// What media queries are judged against.
struct MediaContext {
    std::string platform;
    std::string theme;
    std::string hostOs;
    std::string brand;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
    // 1 / the screen's scale factor.
    float scale = 1.0f;
    bool portraitMode = false;
    bool pointer = true;
    bool touch = false;
};

} // namespace F2::ui::styles
