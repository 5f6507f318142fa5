#pragma once

#include <memory>
#include <vector>

namespace F2 {

class UIElement;

// One page of the settings demo screen ("-screen settings/<name>"): the trade-room widgets of one family,
// built into the host element the screen gives it. Main thread only.
class SettingsDemoPage {
public:
    virtual ~SettingsDemoPage() = default;
    // The page's name in the "screen" switch.
    virtual const char* name() const = 0;
    // The caption the screen shows for the page.
    virtual const char* title() const = 0;
    // Builds the page into `host` (an empty element that fills the page area); the screen styles it with the
    // theme afterwards. False when the page cannot be built.
    virtual bool build(UIElement& host) = 0;
    // Called once the theme has styled the page, for what needs the styled tree.
    virtual void styled() {}
};

// Every page of the settings demo screen, in the order the screen shows them.
std::vector<std::unique_ptr<SettingsDemoPage>> makeSettingsDemoPages();

} // namespace F2
