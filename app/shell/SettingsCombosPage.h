#pragma once

#include "app/shell/SettingsDemoPage.h"
#include "engine/renderer/Color.h"
#include "engine/ui/traderoom/TimePeriod.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace F2 {

class ColorPicker;
class ComboBoxWrap;
class MultiselectCombobox;
class TimeSelector;
class UIElement;
class UIGridColorPicker;
class ViewComboBox;

// The combo-box families side by side: line widths and shapes in model combo boxes, expiration periods in the
// small framework's wrapper, impacts in the multi-select combo box, the colour picker, whose popup the page
// shows itself, and the personal manager's free slots in the time selector. The time selector runs in the
// program's time zone; while that is UTC (no session has set one) the page shows it three hours east.
// Main thread only.
class SettingsCombosPage final : public SettingsDemoPage {
public:
    static constexpr std::int64_t kDemoZoneMinutes = 180;

    SettingsCombosPage();
    ~SettingsCombosPage() override;

    const char* name() const override { return "combos"; }
    const char* title() const override { return "Combo boxes"; }
    bool build(UIElement& host) override;

    // Working hours in UTC whose evening crosses the user's midnight.
    static std::vector<WorkingHours> demoWorkingHours();
    // Hands the working hours to the time selector again, with the clock read now.
    void showWorkingHours();

    ViewComboBox* lineWidth() const { return m_lineWidth; }
    ViewComboBox* shape() const { return m_shape; }
    ComboBoxWrap* wrap() const { return m_wrap; }
    MultiselectCombobox* impact() const { return m_impact; }
    ColorPicker* colorPicker() const { return m_colorPicker; }
    TimeSelector* timeSelector() const { return m_timeSelector; }
    // The colour popup while it is open, else null.
    UIGridColorPicker* colorPopupPalette() const;

private:
    void showColorPopup(Color color, float x, float y, float height, std::function<void(Color)> callback);
    void closeColorPopup();

    UIElement* m_page = nullptr;
    ViewComboBox* m_lineWidth = nullptr;
    ViewComboBox* m_shape = nullptr;
    ComboBoxWrap* m_wrap = nullptr;
    MultiselectCombobox* m_impact = nullptr;
    ColorPicker* m_colorPicker = nullptr;
    TimeSelector* m_timeSelector = nullptr;
    UIElement* m_zone = nullptr;
    UIElement* m_colorPopup = nullptr;
    std::vector<std::shared_ptr<void>> m_connections;
    bool m_zoneSet = false;
};

} // namespace F2
