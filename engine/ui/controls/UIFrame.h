#pragma once

#include "engine/renderer/Color.h"
#include "engine/ui/widgets/UIControl.h"

#include <cstdint>

namespace F2 {

// A container that draws its background as a vector shape (markup "frame", template "frame"): a bordered
// rectangle, a rectangle with a tab for toolbars docked to an edge (the tab is the size of the first
// child, which sits on it), a one-element-wide line, an arrow-shaped price marker, or its ordinary
// background image. Main thread only.
class UIFrame : public UIControl {
public:
    static constexpr const char* kTag = "frame";
    enum FrameType : std::int32_t {
        Rect = 0,
        ToolbarRightFold = 1,
        ToolbarRightFoldUp = 2,
        ToolbarBottomFoldLeft = 3,
        TooltipRight = 4,
        VerticalLineAliased = 5,
        HorizontalLineAliased = 6,
        MarkerRight = 7,
        MarkerLeft = 8,
        BackgroundTexture = 10,
    };

    UIFrame();
    ~UIFrame() override;
    static void registerClass();
    // "frameType", "borderWidth", "fillColor", "borderColor", then the control's.
    static AttributeRegistry& attributeTable();

    // The markup name of a type ("" for a value without one), and the type of a name.
    static const char* frameTypeName(std::int32_t type);
    static bool frameTypeOf(std::string_view name, std::int32_t& type);

    std::int32_t frameType() const { return m_frameType; }
    void setFrameType(std::int32_t type);
    Color borderColor() const { return m_borderColor; }
    void setBorderColor(Color color);
    Color fillColor() const { return m_fillColor; }
    void setFillColor(Color color);
    float borderWidth() const { return m_borderWidth; }
    void setBorderWidth(float width);
    // Where code that fills the frame adds its children: "pContent" when the template has one.
    UIElement* contentElement() { return m_content ? m_content : this; }

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    UIElement* clone() override;
    void buildParts() override;

private:
    void drawFold(renderer::Canvas& canvas, float w, float h);

    std::int32_t m_frameType = Rect;
    Color m_borderColor{255, 255, 255, 255};
    Color m_fillColor{255, 255, 255, 255};
    float m_borderWidth = 1.0f;
    UIElement* m_content = nullptr; // "pContent"
};

} // namespace F2
