#pragma once

#include "app/shell/SettingsDemoPage.h"

#include <cstdint>

namespace F2 {

class UISpinBox;
class UITextInputLayout;
class UITimer;
class UIToggleableButton;

// The inputs page of the settings demo ("-screen settings/inputs"): countdowns, spin boxes, text inputs with
// a floating label and toggle buttons, from the layout settings_inputs.vui. The countdowns run against the
// server clock from the moment the page is built. Main thread only.
class SettingsInputsPage final : public SettingsDemoPage {
public:
    static constexpr const char* kLayoutPath = "layouts/settings_inputs.vui";
    // Seconds from the build to each countdown's finish (negative: already finished) and since the start
    // of the elapsed one.
    static constexpr std::int64_t kRingStart = -30;
    static constexpr std::int64_t kRingFinish = 90;
    static constexpr std::int64_t kBlinkFinish = 5;
    static constexpr std::int64_t kBlocksFinish = 2 * 86400 + 3 * 3600 + 4 * 60 + 5;
    static constexpr std::int64_t kCentreFinish = 5 * 3600 + 6 * 60 + 7;
    static constexpr std::int64_t kElapsedStart = -(3600 + 2 * 60 + 5);

    const char* name() const override { return "inputs"; }
    const char* title() const override { return "Inputs"; }
    bool build(UIElement& host) override;

    UITimer* ring() const { return m_ring; }
    UITimer* blink() const { return m_blink; }
    UITimer* blocks() const { return m_blocks; }
    UITimer* farFuture() const { return m_2100; }
    UISpinBox* amount() const { return m_amount; }
    UISpinBox* quantity() const { return m_quantity; }
    UISpinBox* price() const { return m_price; }
    UITextInputLayout* nameField() const { return m_name; }
    UITextInputLayout* cityField() const { return m_city; }
    UIToggleableButton* expiryToggle() const { return m_expiry; }
    UIToggleableButton* soundToggle() const { return m_sound; }

private:
    UITimer* m_ring = nullptr;
    UITimer* m_loading = nullptr;
    UITimer* m_finished = nullptr;
    UITimer* m_blink = nullptr;
    UITimer* m_elapsed = nullptr;
    UITimer* m_blocks = nullptr;
    UITimer* m_centre = nullptr;
    UITimer* m_2100 = nullptr;
    UISpinBox* m_amount = nullptr;
    UISpinBox* m_quantity = nullptr;
    UISpinBox* m_price = nullptr;
    UITextInputLayout* m_name = nullptr;
    UITextInputLayout* m_city = nullptr;
    UIToggleableButton* m_expiry = nullptr;
    UIToggleableButton* m_sound = nullptr;
};

} // namespace F2
