#pragma once

#include "engine/ui/widgets/UIControl.h"

namespace F2 {

// A track with a fill whose width is a fraction of the track (markup "progress_bar", template
// "progress_bar"); the fill grows or shrinks with an animation while the bar is shown.
class UIProgressBar : public UIControl {
public:
    static constexpr const char* kTag = "progress_bar";

    UIProgressBar();
    ~UIProgressBar() override;
    static void registerClass();
    // No names of its own: every name goes to the control's attributes.
    static AttributeRegistry& attributeTable();

    void buildParts() override;
    UIElement* clone() override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

    // The fraction is clamped to 0..1 (not a number gives 0); a fraction of 0 or less hides the fill. On a
    // shown bar the fill's width moves there over the duration (ms), starting at no less than 1.5 percent,
    // so that a bar rising from empty shows a sliver at once; otherwise it is set at once.
    void setProgress(float fraction, double durationMs);
    // The fill takes the stretch width mode with that factor.
    void setFillStretch(float factor);
    float progress() const { return m_progress; }
    UIElement* background() const { return m_background; }
    UIElement* fill() const { return m_fill; }

private:
    float m_progress = 0.0f;
    UIElement* m_background = nullptr; // part "pProgressBackground"
    UIElement* m_fill = nullptr;       // part "pProgress"
};

} // namespace F2
