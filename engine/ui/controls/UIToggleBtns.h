#pragma once

#include "engine/ui/element/HandlerList.h"
#include "engine/ui/widgets/UIControl.h"

#include <cstdint>
#include <vector>

namespace F2 {

// A segmented control (markup "togglebtns", templates "toggle_btns" and "toggle_btns_auto_width"): the
// buttons written as its children in markup move into its button row, exactly one of them is selected, and a
// background slides and resizes to the selected one. The template is built on the frame after the widget
// is read (so that its markup children exist), the buttons are hooked up on the frame after that.
class UIToggleBtns : public UIControl {
public:
    static constexpr const char* kTag = "togglebtns";
    // The key of the widget's handler in each button's click list.
    static constexpr std::int32_t kClickKey = 1000;
    static constexpr float kSlideMs = 200.0f;

    UIToggleBtns();
    ~UIToggleBtns() override;
    static void registerClass();
    // "selectedId".
    static AttributeRegistry& attributeTable();

    // Called with the button the user selected (and with the one the hookup selects).
    BasicHandlerList<UIElement*> onSelect;

    std::int32_t selectedId() const { return m_selectedId; }
    // Stores the index without selecting anything (the hookups use it).
    void setSelectedIdValue(std::int32_t index) { m_selectedId = index; }
    // Selects the button at that position of the markup's buttons without notifying; before the hookups
    // it only stores the index, and an index past the buttons changes nothing.
    void setSelectedIndex(std::int32_t index);
    // Hooks one more button up on the next frame (for buttons made at run time; it is not among buttons()).
    void addButton(UIElement* button);
    const std::vector<UIElement*>& buttons() const { return m_buttons; }
    UIElement* selectedButton() const { return m_selectedButton; }
    UIElement* selectBackground() const { return m_selectBg; }
    UIElement* buttonRow() const { return m_btns; }

    void buildParts() override;
    void rebuildParts() override { buildParts(); }
    // Keeps the background under the selected button when the row is laid out again.
    void layoutUpdated() override;
    UIElement* clone() override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    void build();
    void queueHookup(UIElement* button);
    void hookUp(UIElement* button);
    void select(UIElement* button, std::int32_t index, bool notify, bool force);
    void moveSelection(UIElement* button, std::int32_t index);
    void slideBackgroundTo(UIElement* button);
    float offsetOf(UIElement* button);

    std::int32_t m_selectedId = 0;
    UIElement* m_selectBg = nullptr; // part "pSelectBg"
    UIElement* m_btns = nullptr;     // part "pBtns"
    std::vector<UIElement*> m_buttons;
    UIElement* m_selectedButton = nullptr;
};

} // namespace F2
