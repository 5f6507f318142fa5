#pragma once

#include "engine/base/MVMessage.h"
#include "engine/base/Signal.h"
#include "engine/renderer/Color.h"
#include "engine/ui/widgets/UIControl.h"

#include <functional>

namespace F2 {

class UIButton;

// Asks the colour picker popup to open for a colour at a window position (colour, x, y, height of the
// control, callback with the picked colour, flag). The simple popup takes a context element as well.
ZR_MESSAGE(CommandShowColorPickerPopup, Color, float, float, float, std::function<void(Color)>, bool);
ZR_MESSAGE(CommandShowSimpleColorPickerPopup, Color, float, float, float, std::function<void(Color)>, bool,
           UIElement*);

// A colour swatch button (markup "colorpicker", template "btncolorpicker"): shows its colour on the swatch
// "bColorValue" inside the button "bColor"; pressing the button asks the bus for the colour picker popup,
// whose answer becomes the colour. The popup may answer after the control is gone: then nothing happens.
// Main thread only.
class ColorPicker : public UIControl {
public:
    static constexpr const char* kTag = "colorpicker";
    static constexpr const char* kTemplate = "btncolorpicker";
    static constexpr int kPressKey = 1000;

    ColorPicker();
    ~ColorPicker() override;
    static void registerClass();
    // "value", then the control's.
    static AttributeRegistry& attributeTable();

    // Every setColor, with the colour.
    signal<void(Color)> colorChanged;
    // After a colour picked in the popup was applied.
    std::function<void()> onColorPicked;

    Color color() const { return m_color; }
    void setColor(Color color);
    void setPopupFlag(bool flag) { m_popupFlag = flag; }
    void setUseFullPopup(bool full) { m_useFullPopup = full; }
    void setPopupContext(UIElement* context) { m_popupContext = context; }
    UIButton* colorButton() const { return m_colorButton; }
    UIButton* colorValue() const { return m_colorValue; }

    void buildParts() override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    bool showPopup();

    UIButton* m_colorButton = nullptr;
    UIButton* m_colorValue = nullptr;
    Color m_color{0, 255, 0, 255};
    bool m_useFullPopup = true;
    bool m_popupFlag = true;
    UIElement* m_popupContext = nullptr;
};

} // namespace F2
