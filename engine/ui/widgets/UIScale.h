#pragma once

#include "engine/ui/element/UIElement.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

class AttributeRegistry;

// A vertical ruler down the right edge of its box (markup "scale"): short marks at a fixed spacing, every
// n-th one long and labelled with its value from a value provider. Marks are coloured by the sign of their
// value, fade with their distance from zero, and the outermost marks inside the value limits are labelled
// with the limits.
class UIScale : public UIElement {
public:
    // Maps a vertical position (the scale's own plus its top margin) to a value.
    class IScaleValueProvider {
    public:
        virtual ~IScaleValueProvider() = default;
        virtual double valueAt(float y) = 0;
    };

    struct Mark {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
        double value = 0.0;
        std::uint32_t color = 0xFFFFFFFFu; // red in the low byte
        bool big = false;
        bool clamped = false;
        bool inRange = true;
    };

    UIScale();
    ~UIScale() override;

    // Not owned: it must outlive the scale or be replaced first.
    void setValueProvider(IScaleValueProvider* provider) { setDrawnValue(m_provider, provider); }
    void setBidirectional(bool on) { setDrawnValue(m_bidirectional, on); }
    void setSnapLimitLabels(bool on) { setDrawnValue(m_snapLimitLabels, on); }
    void setLabelNegativeMarks(bool on) { setDrawnValue(m_labelNegativeMarks, on); }
    void setRelativeOpacity(bool on) { setDrawnValue(m_relativeOpacity, on); }
    void setMarkMinValue(double value) { setDrawnValue(m_markMinValue, value); }
    void setMarkMaxValue(double value) { setDrawnValue(m_markMaxValue, value); }
    void setPositiveMarkColor(std::uint32_t color) { setDrawnValue(m_positiveMarkColor, color); }
    void setNegativeMarkColor(std::uint32_t color) { setDrawnValue(m_negativeMarkColor, color); }
    void setPositiveMarkLabelColor(std::uint32_t color) { setDrawnValue(m_positiveMarkLabelColor, color); }
    void setNegativeMarkLabelColor(std::uint32_t color) { setDrawnValue(m_negativeMarkLabelColor, color); }
    std::uint32_t bidirectionalColor() const { return m_bidirectionalColor; }
    // The marks are rebuilt at the next update (the values the provider gives may have changed).
    void invalidate() {
        m_dirty = true;
        invalidateDrawing();
    }

    const std::vector<Mark>& marks() const { return m_marks; }
    float valueStep() const { return m_valueStep; }
    double visibleMin() const { return m_visibleMin; }
    double visibleMax() const { return m_visibleMax; }
    // "+0.25%", "-3%", "0%".
    std::string labelText(double value) const;
    void rebuildMarks();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void writeJson(json::JsonStringBuilder& builder) override;
    void drawContent(renderer::Canvas& canvas) override;
    void onUpdate() override;

    static AttributeRegistry& attributeTable();
    // The class record (its base is the element's) and attribute table; once per process.
    static void registerAttributes();
    // The "scale" tag.
    static void registerClass();

private:
    void placeLimitLabels(std::size_t first, std::size_t last);
    void snapToLimits(Mark& lower, Mark& upper) const;
    void drawLabel(renderer::Canvas& canvas, const Mark& mark);

    float m_markHeight = 2.0f;
    float m_markWidth = 12.0f;
    float m_bigMarkWidth = 15.0f;
    float m_markDistance = 3.0f;
    float m_valueStep = 0.0f;
    unsigned m_bigMarkPeriod = 5;
    int m_labelGap = 10;
    float m_labelFontSize = 0.254f;
    std::string m_labelSuffix = "%";
    float m_opacityStartValue = 0.1f;
    float m_opacityTurnValue = 0.1f;
    float m_opacityValuePeriod = 5.0f;
    double m_markMaxValue = std::numeric_limits<double>::max();
    double m_markMinValue = -100.0;
    double m_visibleMax = std::numeric_limits<double>::max();
    double m_visibleMin = 0.0;
    std::uint32_t m_positiveMarkColor = 0xFF00FF00u;
    std::uint32_t m_negativeMarkColor = 0xFF0000FFu;
    std::uint32_t m_bidirectionalColor = 0xFFFFFFFFu;
    std::uint32_t m_markLabelColor = 0xFFFFFFFFu;
    std::uint32_t m_positiveMarkLabelColor = 0xFF00FF00u;
    std::uint32_t m_negativeMarkLabelColor = 0xFF0000FFu;
    bool m_bidirectional = false;
    bool m_dirty = true;
    bool m_snapLimitLabels = false;
    bool m_labelNegativeMarks = true;
    bool m_relativeOpacity = false;
    IScaleValueProvider* m_provider = nullptr;
    std::vector<Mark> m_marks;
};

} // namespace F2
