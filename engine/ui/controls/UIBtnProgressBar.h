#pragma once

#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"

namespace F2 {

// A button-like element with a label and a clipped fill (markup "btn_progress", template "btn_progress"); the
// code that owns it drives the fill parts. It builds its parts when it is made; its texts are the label's.
class UIBtnProgressBar : public UIControl {
public:
    static constexpr const char* kTag = "btn_progress";

    UIBtnProgressBar();
    ~UIBtnProgressBar() override;
    static void registerClass();

    UIElement* clone() override;
    void setText(const UString& text) override;
    void setTextLocKey(const std::string& key) override;

    UIButton* label() const { return m_label; }
    UIElement* progressClip() const { return m_progressClip; }
    UIElement* progressFill() const { return m_progressFill; }

private:
    UIButton* m_label = nullptr;         // part "bLabel"
    UIElement* m_progressClip = nullptr; // part "pProgressClip"
    UIElement* m_progressFill = nullptr; // part "pProgressFill"
};

} // namespace F2
