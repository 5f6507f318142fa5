#pragma once

#include "engine/ui/element/UIElement.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

class AttributeRegistry;

// A horizontal or vertical rule across the middle of its box (markup "line"): solid, dashed or dotted, as
// thick as the box is across the line, in the element's colour.
class UILine : public UIElement {
public:
    enum LineStyle : std::int32_t {
        None = 0,
        DashedHorizontal = 1,
        DashedVertical = 2,
        SolidHorizontal = 3,
        SolidVertical = 4,
        DottedHorizontal = 5,
        DottedVertical = 6,
    };

    UILine();
    ~UILine() override;

    std::int32_t lineStyle() const { return m_lineStyle; }
    // Any number; one outside the table draws nothing and is logged when drawn.
    void setLineStyle(std::int32_t style) { setDrawnValue(m_lineStyle, style); }
    const std::vector<float>& dashPattern() const { return m_dashPattern; }
    void setDashPattern(std::vector<float> pattern) { setDrawnValue(m_dashPattern, std::move(pattern)); }
    bool adaptiveDash() const { return m_addaptiveDash; }
    void setAdaptiveDash(bool on) { setDrawnValue(m_addaptiveDash, on); }

    // "dashed_line_horizontal" ... for 1-6; "none" for anything else.
    static const char* styleName(std::int32_t style);
    // The style of a name (exact); 0 for any other text.
    static std::int32_t styleFromName(std::string_view name);

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    UIElement* clone() override;

    static AttributeRegistry& attributeTable();
    // The "line" tag, the class record and the attribute table; once per process.
    static void registerClass();

private:
    std::int32_t m_lineStyle = None;
    std::vector<float> m_dashPattern{4.0f, 2.0f};
    bool m_addaptiveDash = false;
};

} // namespace F2
