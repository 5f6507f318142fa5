#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/ui/layout/MouseEventsElementHandler.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace F2 {

class AttributeRegistry;

// A container of resizable and movable areas: its child stack panels stand one after another along one
// axis, share the room by their stretch factors within their minimum and maximum sizes, with a separator
// between neighbours; children are hidden by priority when the room runs out and shown again when it comes
// back. A panel holding one ordinary element sizes it to fill itself. With an event source (its own or an
// enclosing panel's) the user resizes neighbours by their separator and drags panels by their drag area
// onto other places of the same nested tree. Signals of a nested panel nobody listens to reach the root
// panel's. Markup tag "stackpanel". Main thread only.
class StackPanel : public MouseEventsElementHandler {
public:
    enum Orientation : std::int32_t { Horizontal = 0, Vertical = 1 };
    enum SplittableMode : std::int32_t { SplitNone = 0, SplitBefore = 1, SplitAfter = 2, SplitBoth = 3 };
    static constexpr std::uint32_t kDisableHiding = 0xFFFFFFFFu;
    static constexpr int kKind = 16;
    // The name of the stand-ins that hold a place while a dropped panel moves.
    static constexpr const char* kPlaceholderName = "temp.anim.stackpanel";
    using RectF = renderer::canvas::RectF;
    using PanelSignal = signal<void(StackPanel*)>;

    StackPanel();
    // With the content as first child.
    explicit StackPanel(UIElement* content);
    ~StackPanel() override;

    PanelSignal expandedChanged;
    PanelSignal autoHiddenChanged;
    PanelSignal resizing;
    PanelSignal resized;
    PanelSignal dragStarted;
    PanelSignal dragReturned;
    PanelSignal dropped;
    signal<void(StackPanel*, StackPanel*)> movedToPanel;
    PanelSignal stretchAnimationFinished;
    // Asked with (dragged panel, x, y relative to this panel) while a panel is dragged over it, and with
    // (candidate, +inf, +inf) when a drop is decided.
    std::function<bool(StackPanel*, float, float)> dropFilter;

    // --- Children
    // False, logged, when the panel holds an ordinary element.
    bool addPanel(UIElement* element);
    // At the index of the child list (negative or past the end: last). With animation and the panel visible,
    // it is shown by a stretch animation.
    bool insertPanel(StackPanel* panel, int index, bool noAnimation);
    // Deletes the child; a panel left empty deletes itself.
    bool removePanel(UIElement* element);
    // Replaces every child with the content.
    void setContent(UIElement* content);
    // The index-th child stack panel, counting only visible ones when asked.
    StackPanel* panelAt(int index, bool visibleOnly) const;

    // --- Settings
    void setOrientation(Orientation orientation);
    Orientation orientation() const { return m_orientation; }
    bool vertical() const { return m_orientation == Vertical; }
    // Never negative; a change lays the parent out at once.
    void setStretchFactor(float factor);
    float stretchFactor() const { return m_stretchFactor; }
    void setMinAllowedSize(float width, float height);
    void setMaxAllowedSize(float width, float height);
    std::pair<float, float> minAllowedSize() const { return m_minAllowed; }
    std::pair<float, float> maxAllowedSize() const { return m_maxAllowed; }
    // Per axis the size when the minimum and the maximum agree and are positive, else 0.
    std::pair<float, float> fixedSize() const;
    void setHidingPriority(std::uint32_t priority) { m_hidingPriority = priority; }
    std::uint32_t hidingPriority() const { return m_hidingPriority; }
    void setBorderSize(float size);
    float borderSize() const { return m_borderSize; }
    void setBorderColor(Color color) { setDrawnValue(m_borderColor, color); }
    Color borderColor() const { return m_borderColor; }
    void setDragAreaColor(Color color) { setDrawnValue(m_dragAreaColor, color); }
    Color dragAreaColor() const { return m_dragAreaColor; }
    void setDragAreaMargins(float left, float top, float right, float height);
    void setDraggable(bool on) { m_draggable = on; }
    bool draggable() const { return m_draggable; }
    void setResizable(bool on) { m_resizable = on; }
    bool resizable() const { return m_resizable; }
    void setSplittableMode(SplittableMode mode) { m_splittableMode = mode; }
    SplittableMode splittableMode() const { return m_splittableMode; }
    void setAnimationSettings(bool animated, std::int64_t dropMs, std::int64_t stretchMs);
    bool animated() const { return m_animated; }
    // The factor this panel needs to get `size` along its parent panel's axis; -1 when it cannot.
    float stretchForSize(float size);

    // --- Showing, hiding and stretch animations
    // Hides or shows the panel explicitly; a panel hidden this way never comes back by itself.
    void setExpanded(bool shown);
    void animateStretchFactor(float target);
    void cancelStretchAnimation();
    bool collapsed() const { return m_collapsed; }
    float savedStretch() const { return m_savedStretch; }

    // --- State of the layout and of an interaction
    const std::vector<RectF>& separatorRects() const { return m_separatorRects; }
    int activeSeparator() const { return m_activeSeparator; }
    StackPanel* draggedPanel() const { return m_draggedPanel; }
    bool beingDragged() const { return m_beingDragged; }
    bool layoutSuspended() const { return m_layoutSuspended; }
    bool dropAllowed() const { return m_dropAllowed; }
    RectF highlightRect() const { return m_highlightRect; }

    // --- Helpers over a nested tree
    // The topmost element reached going up while the parent is a stack panel.
    static UIElement* rootPanel(UIElement* element);
    // Finishes the animations of the tree (the panel's root by default) down to its ordinary elements.
    static void finishTreeAnimations(StackPanel* panel, UIElement* element = nullptr);
    static bool isAnimatingTree(StackPanel* panel, UIElement* element = nullptr);
    static bool isInteractingTree(StackPanel* panel, UIElement* element = nullptr);
    // Ends a resize or drag at once, from outside the pointer handlers.
    static void cancelInteractions(StackPanel* panel, UIElement* element = nullptr);

    // --- Element and handler overrides
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    // The child layout.
    void afterLayout() override;
    // Stack panels cannot be copied: logged, and nothing is made.
    UIElement* clone() override;
    bool onHover(float x, float y) override;
    bool onDragStart(float x, float y) override;
    bool onDragMove(float x, float y) override;
    bool onDragEnd(float x, float y) override;

    static AttributeRegistry& attributeTable();
    // The class record, the attribute table and the "stackpanel" tag; idempotent.
    static void registerClass();

private:
    struct DropTarget {
        UIElement* target = nullptr;
        int index = -1;
        RectF rect;
        bool after = false;
    };

    void layoutContent(UIElement* content);
    void layoutPanels(const std::vector<StackPanel*>& panels);
    // Runs one pass; true when it hid or showed a child without animation and must run again.
    bool layoutPass(const std::vector<StackPanel*>& panels);
    StackPanel* hideCandidate(const std::vector<StackPanel*>& panels) const;
    StackPanel* showCandidate(const std::vector<StackPanel*>& panels) const;
    float extentOf(UIElement* element, bool verticalAxis);
    float minOn(bool verticalAxis) const { return verticalAxis ? m_minAllowed.second : m_minAllowed.first; }
    float maxOn(bool verticalAxis) const { return verticalAxis ? m_maxAllowed.second : m_maxAllowed.first; }
    bool fixedOn(bool verticalAxis) const;
    // The signal of the concerned panel when it has listeners, else the same one of its root panel.
    static void raise(PanelSignal StackPanel::*member, StackPanel* concerned);
    // Runs the task on the next frame while the panel exists.
    static void onNextFrame(UIElement* panel, std::function<void()> task);
    Color dragColor() const;
    void fill(renderer::Canvas& canvas, Color color, const std::vector<RectF>& rects);

    // The pointer interaction.
    void updateCursor();
    DropTarget findDropTarget(float x, float y);
    StackPanel* hitTestDropPanel(UIElement* element, float windowX, float windowY);
    bool canAccept(StackPanel* candidate);
    void showDropHighlight(RectF rect);
    void clearDropHighlights();
    bool dropPanel(int draggedIndex, StackPanel* target, int targetIndex);
    void returnToOrigin(StackPanel* panel, int index);
    static StackPanel* createPlaceholder(StackPanel* panel);

    Orientation m_orientation = Vertical;
    float m_stretchFactor = 1.0f;
    std::pair<float, float> m_minAllowed{0.0f, 0.0f};
    std::pair<float, float> m_maxAllowed{0.0f, 0.0f};
    std::uint32_t m_hidingPriority = 0;
    bool m_collapsed = false;
    float m_savedStretch = 0.0f;
    std::vector<RectF> m_separatorRects;
    Color m_borderColor;
    float m_borderSize = 4.0f;
    bool m_resizable = true;
    int m_activeSeparator = -1;
    float m_dragAreaMargins[4] = {0.0f, 0.0f, 0.0f, 24.0f};
    Color m_dragAreaColor;
    bool m_draggable = true;
    bool m_beingDragged = false;
    bool m_layoutSuspended = false;
    SplittableMode m_splittableMode = SplitBoth;
    StackPanel* m_draggedPanel = nullptr;
    bool m_dropAllowed = true;
    int m_draggedIndex = -1;
    std::pair<float, float> m_dragStartPosition{0.0f, 0.0f};
    std::pair<float, float> m_lastPointer{0.0f, 0.0f};
    bool m_animated = true;
    float m_dropDuration = 300.0f;
    float m_stretchDuration = 150.0f;
    RectF m_highlightRect;
    // The drop highlights this panel put into the event source.
    std::vector<ElementRef> m_highlights;
};

// A child counts as a stack panel when its kind is a stack panel's and its exact class is StackPanel.
bool isStackPanel(const UIElement* element);
StackPanel* asStackPanel(UIElement* element);

} // namespace F2
