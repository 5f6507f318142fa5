#pragma once

#include "engine/renderer/Color.h"
#include "engine/ui/widgets/UIControl.h"

#include <vector>

namespace F2 {

// A ring split into consecutive coloured segments (markup "circle_multi_progress"), drawn on the canvas while
// the element's shader is "timer". The owner fills `values` (fractions of the ring) and `colors` directly;
// a segment without a colour gets a random opaque one that it keeps.
class UICircleMultiProgressBar : public UIControl {
public:
    static constexpr const char* kTag = "circle_multi_progress";
    static constexpr float kDefaultLineWidthFactor = 0.05f;

    UICircleMultiProgressBar();
    ~UICircleMultiProgressBar() override;
    static void registerClass();
    // "lineWidth".
    static AttributeRegistry& attributeTable();

    std::vector<float> values;
    std::vector<Color> colors;

    // Pixels; 0 means 5 percent of the element's width.
    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width) { setDrawnValue(m_lineWidth, width); }

    void drawContent(renderer::Canvas& canvas) override;
    // The owner changes the lists without saying so: a change is seen here and drawn in the next frame.
    void onUpdate() override;
    UIElement* clone() override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    float m_lineWidth = 0.0f;
    std::vector<float> m_seenValues;
    std::vector<Color> m_seenColors;
};

} // namespace F2
