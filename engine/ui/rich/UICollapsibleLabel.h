#pragma once

#include "engine/text/UString.h"
#include "engine/ui/element/UIElement.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;
class TextLayout;
namespace renderer {
class Canvas;
}

// A multi-line text (markup "collapsiblelabel") that shows only its first lines while collapsed, the last
// of them cut with an ellipsis, and grows to the whole text when expanded, animating its size between the
// two linearly. It lays out and draws its text itself. Main thread only.
class UICollapsibleLabel : public UIElement {
public:
    enum Direction : std::int32_t { Idle = 0, Expanding = 1, Collapsing = 2 };
    using SizeChanged =
        std::function<void(float width, float height, double progress, std::int32_t direction)>;

    UICollapsibleLabel();
    ~UICollapsibleLabel() override;

    void setText(const UString& text) override;
    std::string text() override { return m_text.toUtf8(); }
    void expand(std::int64_t durationMs);
    void collapse(std::int64_t durationMs);
    void collapseNow();
    // Whether the collapsed and expanded sizes differ.
    bool canExpand();
    bool isExpanded() const { return m_expanded; }
    std::int32_t direction() const { return m_direction; }
    void setToggleOnClick(bool on) { m_toggleOnClick = on; }
    bool toggleOnClick() const { return m_toggleOnClick; }
    // Negative values become 0.
    void setCollapsedPadding(float padding);
    float collapsedPadding() const { return m_collapsedPadding; }
    // 0 becomes 1.
    void setCollapsedLines(std::uint32_t lines);
    std::uint32_t collapsedLines() const { return m_collapsedLines; }
    void setExpandTime(std::int64_t ms) { m_expandTime = ms; }
    std::int64_t expandTime() const { return m_expandTime; }
    void setCollapseTime(std::int64_t ms) { m_collapseTime = ms; }
    std::int64_t collapseTime() const { return m_collapseTime; }
    void setSizeChanged(SizeChanged callback) { m_sizeChanged = std::move(callback); }
    // The sizes measured last, and the last shown line while collapsed ("…" appended when lines are hidden).
    float collapsedWidth() const { return m_collapsedWidth; }
    float collapsedHeight() const { return m_collapsedHeight; }
    float expandedWidth() const { return m_expandedWidth; }
    float expandedHeight() const { return m_expandedHeight; }
    const UString& collapsedText() const { return m_collapsedText; }
    float tailTop() const { return m_tailTop; }

    static void registerClass();
    static AttributeRegistry& attributeTable();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    void afterLayout() override;
    // Toggles when enabled and toggleOnClick is set; the element's own handling (the focus) is left out.
    void onClick(float x, float y) override;
    UIElement* clone() override;

private:
    bool measureNeeded();
    void measure();
    void animationStep();
    void applySize();
    void startAnimation(bool expanded, std::int32_t direction, std::int64_t durationMs);
    static std::int64_t nowMs();

    UString m_text;
    UString m_collapsedText;
    std::uint32_t m_collapsedLines = 1;
    bool m_expanded = false;
    bool m_measured = false;
    bool m_toggleOnClick = false;
    std::int64_t m_animElapsed = 0;
    std::int64_t m_animDuration = 500;
    std::int64_t m_expandTime = 500;
    std::int64_t m_collapseTime = 500;
    std::int64_t m_animTick = 0;
    std::int32_t m_direction = Idle;
    float m_minWidth = 0.0f;
    float m_minHeight = 0.0f;
    float m_maxWidth = 0.0f;
    float m_maxHeight = 0.0f;
    float m_collapsedWidth = 0.0f;
    float m_collapsedHeight = 0.0f;
    float m_tailOffset = 0.0f;
    float m_expandedWidth = 0.0f;
    float m_expandedHeight = 0.0f;
    float m_tailTop = 0.0f;
    float m_collapsedPadding = 40.0f;
    float m_currentWidth = 0.0f;
    float m_currentHeight = 0.0f;
    float m_appliedWidth = 0.0f;
    float m_appliedHeight = 0.0f;
    std::int32_t m_savedElision = 0;
    SizeChanged m_sizeChanged;
};

} // namespace F2
