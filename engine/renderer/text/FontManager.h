#pragma once

#include <memory>
#include <string>

namespace F2 {

class MVFont;

// Creates and keeps every font of the program, one per name. The canvas asks it for the fonts it draws
// text with.
class FontManager {
public:
    virtual ~FontManager() = default;

    // The font of that name, or none when it cannot be loaded. lineHeight is the default line height of a
    // font made by this call.
    virtual std::shared_ptr<MVFont> getFont(const std::string& name, float lineHeight) = 0;
};

} // namespace F2
