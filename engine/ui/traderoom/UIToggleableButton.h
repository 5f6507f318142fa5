#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/element/HandlerList.h"

#include <memory>
#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;

// A button that keeps an on/off state and flips it on every click (markup "toggle_button", attribute
// "toggled"). The state shows as the selected style state (":selected" in the style sheets) and is announced
// to the handler list and the signal after every change. Main thread only.
class UIToggleableButton : public UIButton {
public:
    static constexpr const char* kTag = "toggle_button";

    UIToggleableButton();
    ~UIToggleableButton() override;
    static void registerClass();
    static AttributeRegistry& attributeTable();

    bool isToggled() const { return m_toggled; }
    // Nothing happens when the state is already that.
    void setToggled(bool toggled);
    // Run with the button after every change; made on first use.
    BasicHandlerList<UIElement*>& toggledHandlers();

    // Carries the new state.
    signal<void(const bool*)> toggledChanged;

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void onClick(float x, float y) override;

private:
    std::unique_ptr<BasicHandlerList<UIElement*>> m_toggledHandlers;
    bool m_toggled = false;
};

} // namespace F2
