#pragma once

#include "engine/base/FrameCallback.h"
#include "engine/base/Signal.h"
#include "engine/renderer/canvas/Matrix4.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/ui/element/AnimatedFloat.h"
#include "engine/ui/element/ElementRef.h"
#include "engine/ui/element/HandlerList.h"
#include "engine/ui/markup/NamePool.h"
#include "engine/ui/styles/IStyleElement.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace F2 {

class IAnimation;
class IAnimationGroup;
class IMarkupValue;
class ModelIndex;
class MVFont;
class TextLayout;
class UIBoxShadow;
class UIScrollBar;
class UString;
struct Color;
struct TabRecord;
namespace json {
class JsonStringBuilder;
}
namespace l10n {
class FormatString;
}
namespace renderer {
class Canvas;
struct Sprite;
namespace canvas {
struct Brush;
}
} // namespace renderer
namespace validation {
class IValidator;
}

// How a dimension is sized (markup "w" and "h").
enum SizeMode : std::int32_t {
    SizeFixed = 0,
    SizeAuto = 1,
    SizeTexture = 2,
    SizeHalfTexture = 3,
    SizeText = 4,
    SizeFill = 5,
    SizeTextureFit = 6,
    SizeFullscreen = 7,
    SizeStretch = 8,
    SizeFillCell = 9,
};

// Placement inside the parent (markup "x", "y", "scrollAlign").
enum Alignment : std::int32_t {
    AlignFixed = 0,
    AlignCenter = 1,
    AlignTop = 2,
    AlignBottom = 3,
    AlignLeft = 4,
    AlignRight = 5,
    AlignAfter = 6,
    AlignBefore = 7,
};

// How an element arranges its children (markup "contentalign").
enum ContentAlign : std::int32_t {
    ContentNone = 0,
    ContentStackHorizontal = 1,
    ContentStackVertical = 2,
    ContentUniformHorizontal = 3,
    ContentUniformVertical = 4,
    ContentFloatLeft = 5,
    ContentFloatRight = 6,
    ContentFloatCenter = 7,
};

// Pointer event kinds of routePointerEvent.
enum PointerKind : int {
    PointerPress = 0,
    PointerRelease = 1,
    PointerDrag = 2,
    PointerKind3 = 3,
    PointerHover = 4,
    PointerWheel = 5,
};

// An element's interaction states and the marks the style sheets leave on it.
struct StyleRecord {
    enum Flag : int {
        Hovered = 0,
        Down,
        Focused,
        Disabled,
        Checked,
        Selected,
        Expanded,
        AlternateRow,
        HeaderRow,
        FlagCount,
    };

    // Interned in the tag pool.
    std::vector<InternedName> classes;
    std::int16_t explicitPosition = -1;
    std::int16_t explicitPositionFromEnd = -1;
    bool state[FlagCount] = {};
    bool negationUsed = false;
    // Per state (hovered .. expanded): a rule tested it.
    bool depends[7] = {};
    bool siblingDependence = false;
    bool needsRestyle = false;
    UIElement* styleParent = nullptr;
};

// The base of everything visible: a node of the element tree that owns its children, carries animated
// geometry and colour, lays itself out lazily, draws itself and its children on the canvas, takes pointer
// and keyboard input, and holds text. Main thread only. Elements are removed with deleteLater and
// destroyed by the deleter at the start of the next frame; everything outside the tree keeps them through
// weak references (handle()).
class UIElement : public ui::styles::IStyleElement {
public:
    // The element's event handler lists, created together on first use. Pointer lists get (element, x, y)
    // in element coordinates and return whether they consumed the event.
    struct EventHandlers {
        BasicHandlerList<UIElement*> click;
        BasicHandlerList<UIElement*> doubleClick;
        HandlerList press;
        HandlerList release;
        // Pointer moves while the element is pressed.
        HandlerList drag;
        HandlerList kind3;
        // Pointer moves over the element.
        HandlerList pointerMove;
        BasicHandlerList<UIElement*> pointerEnter;
        BasicHandlerList<UIElement*> pointerLeave;
        HandlerList wheel;
        // With whether the element was under the pointer.
        BasicHandlerList<UIElement*, bool> inputReleased;
        HandlerList touchDragStart;
        HandlerList touchDragMove;
        HandlerList touchDragEnd;
        BasicHandlerList<> frame;
        BasicHandlerList<> focusIn;
        BasicHandlerList<> focusOut;
        BasicHandlerList<UIElement*> enabledChanged;
        BasicHandlerList<UIElement*> activated;
        BasicHandlerList<UIElement*> deactivated;
        BasicHandlerList<UIElement*, int> keyPress;
    };

    // A pointer event's target: the element and the point in its coordinates.
    struct Target {
        ElementRef element;
        renderer::canvas::PointF local;
    };
    using Targets = std::vector<Target>;

    // Handler objects asked before the element's own handling of a pointer event.
    class IElementHandler {
    public:
        virtual ~IElementHandler() = default;
        virtual bool handle(UIElement* element, renderer::canvas::PointF local, int button) = 0;
    };

    // Pointer drag record (setDragCallback).
    struct DragRecord {
        bool dragging = false;
        bool vertical = false;
        bool horizontal = false;
        bool decided = false;
        int startX = 0;
        int startY = 0;
        std::function<bool(float dx, float dy, bool moving)> onDrag;
        std::function<void()> onDragStart;
        std::function<void()> onDragEnd;
    };

    struct Tooltip {
        std::string text;
        std::string style;
        bool textIsKey = true;
        bool automatic = false;
        bool automaticActive = false;
        std::function<void(std::int64_t shownMs)> shownCallback;
    };

    class LocalizedText;
    class AppModelBinding;

    static constexpr float kEpsilon = 2.3841858e-7f;
    static constexpr float kZeroLength = 1.1920929e-7f;

    UIElement();
    ~UIElement() override;
    UIElement(const UIElement&) = delete;
    UIElement& operator=(const UIElement&) = delete;

    // --- Tree
    // ------------------------------------------------------------------------------------------------ index
    // 0 first, n before the n-th child, at least the count (or -1) appends, -k before the (k-1)-th child from
    // the end. Refused on a dead element.
    virtual void insertChild(int index, UIElement* child);
    virtual std::vector<UIElement*>& childList() { return m_children; }
    UIElement* appendChild(UIElement* child);
    void addChild(UIElement* child);
    // Detaches the element; the caller owns it afterwards.
    void removeFromParent();
    // Every child is detached and handed to deleteLater.
    void removeAllChildren();
    std::vector<UIElement*> children() const { return m_children; }
    std::size_t childCount() const { return m_children.size(); }
    UIElement* childAt(std::size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }
    int indexOfChild(const UIElement* child) const;
    UIElement* firstChild() const { return m_children.empty() ? nullptr : m_children.front(); }
    UIElement* lastChild() const { return m_children.empty() ? nullptr : m_children.back(); }
    bool hasChild(const UIElement* element) const { return indexOfChild(element) >= 0; }
    UIElement* parent() const { return m_parent; }
    UIElement* root();
    void setOwner(UIElement* owner) { m_owner = owner; }
    UIElement* owner() const { return m_owner; }
    // The parent, else the owner.
    UIElement* container() const { return m_parent ? m_parent : m_owner; }
    void sendToBack();
    void bringToFront();
    void swapChildrenAt(std::size_t i, std::size_t j);
    void swapChildren(UIElement* a, UIElement* b);
    bool isAncestorOf(const UIElement* element) const;

    // --- Lifetime
    // --------------------------------------------------------------------------------------------
    ElementHandle handle() const { return m_handle; }
    ElementRef ref() const { return ElementRef(m_handle); }
    bool dead() const { return m_dead; }
    int id() const { return m_id; }
    // Marks the element and its subtree dead, detaches it and queues it for the deleter.
    void deleteLater();
    // Runs the deleter once: destroys every element queued before the call.
    static void deletePending();
    static std::size_t pendingDeletionCount();
    // Whether an address is a live element.
    static bool isLive(const UIElement* element);
    static UIElement* byId(int id);
    static std::size_t liveCount();
    BasicHandlerList<UIElement*>& destroyHandlers();

    // --- Animated properties, observers and transitions
    // -----------------------------------------------------
    void setTransitions(std::string_view text);
    bool hasTransition(int id) const;
    void completeTransitionOf(int id);
    // Called with (kind, value) on every change of the property.
    std::shared_ptr<callback<void(int, float)>> observeProperty(int id,
                                                                std::function<void(int, float)> function);

    // --- Layout state and geometry
    // ---------------------------------------------------------------------------
    void requestLayout(bool propagate, bool immediate);
    void invalidateLayout();
    void updateLayout();
    void doLayout();
    float getWidth();
    float getHeight();
    float getX();
    float getY();
    std::pair<float, float> getPosition();
    std::pair<float, float> getSize();
    float getOuterWidth();
    float getOuterHeight();
    float getScaledWidth();
    float getScaledHeight();
    bool hasPercentSize() const;
    bool isVisible() const { return m_visible; }
    bool isVisibleInTree() const;
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setVisible(bool visible);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool layoutDirty() const { return m_layoutDirty; }
    bool inLayout() const { return m_inLayout; }
    // Counts layout passes; the application core resets it every frame.
    static std::uint32_t& layoutPassCounter();

    void setWidthMode(SizeMode mode);
    void setHeightMode(SizeMode mode);
    SizeMode widthMode() const { return m_widthMode; }
    SizeMode heightMode() const { return m_heightMode; }
    void setPercentWidth(float percent);
    void setPercentHeight(float percent);
    float percentWidth() const { return m_percentWidth; }
    float percentHeight() const { return m_percentHeight; }
    void setMinWidth(float value);
    void setMinHeight(float value);
    void setMaxWidth(float value);
    void setMaxHeight(float value);
    float minWidth() const { return m_minWidth; }
    float minHeight() const { return m_minHeight; }
    float maxWidth() const { return m_maxWidth; }
    float maxHeight() const { return m_maxHeight; }
    void setStretchWidth(float factor);
    void setStretchHeight(float factor);
    float stretchWidth() const { return m_stretchWidth; }
    float stretchHeight() const { return m_stretchHeight; }
    void setContentAlign(ContentAlign align);
    ContentAlign contentAlign() const { return m_contentAlign; }
    void setHorizontalAlignment(Alignment alignment);
    void setVerticalAlignment(Alignment alignment);
    Alignment horizontalAlignment() const { return m_horizontalAlignment; }
    Alignment verticalAlignment() const { return m_verticalAlignment; }
    // The alignment layout uses: fixed while an animation holds the position.
    Alignment effectiveHorizontalAlignment() const {
        return isAnimationPositioned() ? AlignFixed : m_horizontalAlignment;
    }
    Alignment effectiveVerticalAlignment() const {
        return isAnimationPositioned() ? AlignFixed : m_verticalAlignment;
    }
    void setFillCellSize(float width, float height);
    float cellWidth() const { return m_cellWidth; }
    float cellHeight() const { return m_cellHeight; }
    bool isAnimationPositioned() const { return m_animating && m_animationDrivesPosition != 0; }
    // Whether the parent computes the element's x (y) so that the getters lay out first.
    bool isXFree() const;
    bool isYFree() const;

    void setWidth(float width) { m_width.set(width); }
    void setHeight(float height) { m_height.set(height); }
    void setSize(float width, float height);
    void setX(float x);
    void setY(float y);
    void setPosition(float x, float y);
    void setXImmediately(float x);
    void setYImmediately(float y);
    void setWidthImmediately(float width);
    void setHeightImmediately(float height);
    void setPositionImmediately(float x, float y);
    void setMargin(float value);
    void setMargins(float left, float top, float right, float bottom);
    void setMarginLeft(float value) { m_marginLeft.set(value); }
    void setMarginTop(float value) { m_marginTop.set(value); }
    void setMarginRight(float value) { m_marginRight.set(value); }
    void setMarginBottom(float value) { m_marginBottom.set(value); }
    void setMarginHorizontal(float value);
    void setMarginVertical(float value);
    struct Margins {
        float left, top, right, bottom;
    };
    Margins getMargins() const { return {m_marginLeft, m_marginTop, m_marginRight, m_marginBottom}; }
    void setTextMargins(float left, float top, float right, float bottom);
    Margins textMargins() const {
        return {m_textMargins[0], m_textMargins[1], m_textMargins[2], m_textMargins[3]};
    }
    void setLayoutCallback(std::function<void()> callback) { m_layoutCallback = std::move(callback); }
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines) {
        m_maxLines = lines;
        invalidateDrawing();
    }

    // Raw property values without layout.
    float x() const { return m_x; }
    float y() const { return m_y; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    float alpha() const { return m_alpha; }
    float opacity() const { return m_opacity; }
    float red() const { return m_red; }
    float green() const { return m_green; }
    float blue() const { return m_blue; }
    float fontScale() const { return m_fontScale; }
    float angle() const { return m_angle; }
    float angleX() const { return m_angleX; }
    float angleY() const { return m_angleY; }
    float pivotX() const { return m_pivotX; }
    float pivotY() const { return m_pivotY; }
    bool pivotSaved() const { return m_pivotSaved; }
    std::pair<float, float> savedPivot() const { return {m_savedPivotX, m_savedPivotY}; }
    bool rotated() const { return m_rotated; }
    bool isAnimating() const { return m_animating; }
    int animationDrivesPosition() const { return m_animationDrivesPosition; }
    void setAnimationDrivesPosition(int count) {
        m_animationDrivesPosition = count;
        invalidateDrawing();
    }
    void setAnimating(bool animating) {
        m_animating = animating;
        invalidateDrawing();
    }
    bool layoutWriting() const { return m_layoutWrite; }

    // --- Arrangement and scrolling
    // ---------------------------------------------------------------------------
    float contentWidth() const { return m_contentWidth; }
    float contentHeight() const { return m_contentHeight; }
    float scrollOffsetX() const { return m_scrollOffsetX; }
    float scrollOffsetY() const { return m_scrollOffsetY; }
    // Attached bars follow at once.
    void setScrollOffset(float x, float y);
    bool scrollsVertically() const { return m_scrollVertical; }
    bool scrollsHorizontally() const { return m_scrollHorizontal; }
    bool scrolls() const { return m_scrollVertical || m_scrollHorizontal; }
    void setScrollDirections(bool horizontal, bool vertical);
    Alignment scrollAlign() const { return m_scrollAlign; }
    void setScrollAlign(Alignment alignment);
    bool clipChildren() const { return m_clipChildren; }
    void setClipChildren(bool clip) {
        m_clipChildren = clip;
        invalidateDrawing();
    }
    void syncScrollBars();
    void attachScrollBar(UIScrollBar* bar);
    UIScrollBar* verticalScrollBar() const;
    UIScrollBar* horizontalScrollBar() const;
    // Called by a scroll bar that is destroyed first.
    void detachScrollBar(UIScrollBar* bar);
    // A fraction that is not finite is refused with a log line.
    virtual void scrollToFractionY(double fraction);
    virtual void scrollToFractionX(double fraction);
    void snapScroll(int steps);
    // Per-frame update and kinetic scrolling.
    void scrollBy(float dx, float dy);
    bool handleWheel(renderer::canvas::PointF point);
    void updateAutoScroll(renderer::canvas::PointF pointer);
    void resetScroll();
    void setAutoScrollSpeed(float x, float y) {
        m_autoScrollSpeedX = x;
        m_autoScrollSpeedY = y;
    }
    std::pair<float, float> autoScrollVelocity() const {
        return {m_autoScrollVelocityX, m_autoScrollVelocityY};
    }

    // --- Frame update
    // ----------------------------------------------------------------------------------------
    // Per frame on each view's root (a call inside another one's counts with it).
    static void updateTree(UIElement* element);
    // Whether the last update of some tree found something that goes on changing by itself: a running
    // animation or transition, per-frame handlers, kinetic scrolling.
    static bool anyTreeLive();
    void advanceAnimations();
    void kineticScroll();
    static void notifyDeactivated(UIElement* element);
    static void notifyActivated(UIElement* element);
    static bool isAnyButtonDown();

    // --- Animations
    // ------------------------------------------------------------------------------------------
    UIElement* addAnimation(std::unique_ptr<IAnimation> animation);
    void stopAnimations();
    void finishAnimations();
    void finishAnimationsRecursive();
    bool hasAnimationGroup() const { return m_animationGroup != nullptr; }

    // --- Queries, style classes and cloning
    // ------------------------------------------------------------------
    // Interned in the pool of element and class names; null for a null text.
    void setName(const char* name);
    void setNameString(const std::string& name);
    void setClass(const char* className);
    void setClassString(const std::string& className);
    const InternedName& name() const override { return m_name; }
    const InternedName& className() const override { return m_className; }
    int kind() const { return m_kind; }
    UIElement* findChild(std::string_view name) const;
    UIElement* findChildByClass(std::string_view className);
    std::vector<UIElement*> findAllByClass(std::string_view className);
    UIElement* findByStyleClass(std::string_view name);
    std::vector<UIElement*> findAllByStyleClass(std::string_view name);
    void addStyleClass(std::string_view name);
    void removeStyleClass(std::string_view name);
    void setStyleClass(std::string_view name);
    void setStyleClasses(const std::vector<std::string>& names);
    void replaceStyleClasses(const std::vector<std::string>& names);
    void clearStyleClasses();
    bool hasStyleClass(std::string_view name) const;
    bool hasStyleClass(const InternedName& name) const override;
    std::span<const InternedName> styleClasses() const override;
    void setClassesAttribute(std::string_view text);
    StyleRecord& styleRecord();
    const StyleRecord* styleRecordIfAny() const { return m_styleState.get(); }
    void setStyleStateFlag(StyleRecord::Flag flag, bool value, bool applyNow = false);
    bool styleStateFlag(StyleRecord::Flag flag) const { return m_styleState && m_styleState->state[flag]; }
    void markStyleStateUsed(StyleRecord::Flag flag);
    std::uint32_t styleStateBits() const override;
    UIElement* styleParent() const override;
    UIElement* parentElement() const override { return m_parent; }
    void dependOnState(std::uint32_t bit) override;
    void markNegationUsed() override { styleRecord().negationUsed = true; }
    void markSiblingDependence() override { styleRecord().siblingDependence = true; }
    int indexInParent() const;
    bool matchesNthChild(int a, int b) const override;
    bool matchesNthLastChild(int a, int b) const override;
    void moveChildToStart(UIElement* child);
    void moveChildToEnd(UIElement* child);
    void moveChildAfter(UIElement* anchor, UIElement* child);
    void moveChildBefore(UIElement* anchor, UIElement* child);
    void copyPropertiesFrom(UIElement& other);
    const std::string& styleSheetPath() const { return m_styleSheetPath; }
    void setStyleSheetPath(std::string path) { m_styleSheetPath = std::move(path); }
    // The markup tag of the element's class ("panel" when it has none).
    const InternedName& typeName() const override;
    // Restyles the subtree through the installed style hooks.
    void restyleTree();

    // Hooks of the markup and style layers, which sit next to the element.
    struct StyleHooks {
        // Applies the style sheets to one element (needs restyle).
        std::function<void(UIElement*)> applyStyles;
        // Applies built-in classes and style sheets to a subtree.
        std::function<void(UIElement*)> restyleTree;
        // The registered markup tag of the element's class, empty when none.
        std::function<std::string(const UIElement*)> tagName;
        // The current theme's text for a variable name.
        std::function<std::string(std::string_view)> themeText;
        // Applies the attribute bundle of that name with the value as its argument; false when none exists.
        std::function<bool(std::string_view, UIElement*, std::string_view)> applyBundle;
        // Applies an attribute-list text ("w=fill; h=34;") through the layout reader.
        std::function<bool(UIElement*, std::string_view)> applyAttributeList;
    };
    static StyleHooks& styleHooks();
    // Applies an attribute-list text; nothing for a dead element or an empty text.
    static void applyStyleText(UIElement* element, std::string_view text);
    // A new plain element with the attribute-list text applied.
    static UIElement* create(std::string_view text);
    // The first element, and every element, of the root's subtree in pre-order (the root first) that the
    // selector text matches in query mode; an unparsable text gives none. The list of findAllBySelector is
    // shared and overwritten by the next call.
    static UIElement* findBySelector(std::string_view selector, UIElement* root);
    static const std::vector<UIElement*>& findAllBySelector(std::string_view selector, UIElement* root);

    // --- Attributes
    // ------------------------------------------------------------------------------------------
    virtual bool setAttribute(std::string_view name, std::string_view value);
    std::string getAttribute(const std::string& name) const override;
    bool applyAttributeText(std::string_view name, std::string_view value);
    void applyMarkupAttribute(std::string_view name, const std::shared_ptr<const IMarkupValue>& value);

    // --- Text and model binding
    // ------------------------------------------------------------------------------
    virtual void setText(const UString& text);
    virtual void setTextLoc(const std::string& key);
    virtual void setTextLocKey(const std::string& key);
    virtual void setTextMessage(const l10n::FormatString& message);
    virtual void setTextArgument(std::size_t index, const std::string& value);
    virtual void setTextNamedArgument(const std::string& name, const std::string& value);
    virtual void setTextParameter(const std::string& text);
    virtual void setBindingValue(const std::string& name, const std::string& value);
    virtual void bindModel(const ModelIndex& index, bool subscribe);
    virtual void unbindModel();
    virtual std::string text();
    virtual std::string textLocKey();
    virtual void styleApplied() {}

    // --- Text selection
    // --------------------------------------------------------------------------------------
    virtual bool copyText() { return false; }
    virtual void pasteText() {}
    virtual bool cutText() { return false; }
    virtual void setSelectionContainer(bool on) { m_selectionContainer = on; }
    virtual void setTextSelectable(bool on) { m_textSelectable = on; }
    virtual void selectAllText() {}
    virtual void clearTextSelection() {}
    virtual void finishTextSelection() {}
    virtual bool isSelectionContainer() { return m_selectionContainer; }
    virtual bool isTextSelectable() { return m_textSelectable; }
    virtual bool isSelectingText() { return false; }
    virtual UString selectedText();
    virtual void setTextSelectionColor(const Color&) {}
    virtual Color textSelectionColor();
    virtual void setTextSelection(renderer::canvas::PointF start, renderer::canvas::PointF end) {}
    virtual std::shared_ptr<validation::IValidator> validator() { return nullptr; }
    virtual std::shared_ptr<validation::IValidator> effectiveValidator() { return validator(); }
    virtual void setValidator(std::shared_ptr<validation::IValidator> validator);
    virtual void setFlowMode(int mode);
    virtual int getFlowMode();
    virtual void writeJson(json::JsonStringBuilder& builder);

    // --- Drawing
    // ---------------------------------------------------------------------------------------------
    virtual void beginDraw(renderer::Canvas& canvas);
    virtual void drawContent(renderer::Canvas& canvas);
    virtual void drawOverlay(renderer::Canvas& canvas) {}
    virtual void endDraw(renderer::Canvas& canvas);
    virtual void draw(renderer::Canvas& canvas, bool noSnap);
    void render(renderer::Canvas& canvas, bool noSnap = false);
    void renderSelf(renderer::Canvas& canvas, bool noSnap);
    void renderForShadow(renderer::Canvas& canvas);
    void drawDebugArea(renderer::Canvas& canvas);

    // --- Redrawing
    // --------------------------------------------------------------------------------------------
    // A frame in which nothing that drawing reads has changed shows the last drawn frame again
    // (RedrawTracker). Every change of what elements draw raises the drawing generation: the element's
    // setters, layout, tree and style changes, scrolling and running animations do it themselves. A class
    // whose drawing reads state of its own calls invalidateDrawing whenever that state changes (in every
    // onUpdate while it changes by itself, as a running text animation does, or with redrawAt for the time
    // it changes next, as a blinking caret does), and says so with registerTrackedDrawing in its
    // constructor, as every widget class of the engine does; an element of any other class is taken to
    // change on its own, so every frame that draws one is drawn in full again next time. Drawing an unchanged
    // tree changes nothing.
    static void invalidateDrawing() { ++s_drawGeneration; }
    static std::uint64_t drawGeneration() { return s_drawGeneration; }
    // What an element draws changes by itself at that time of the application clock (ms), with nothing
    // else changing (a caret's blink): the first frame at or after it is drawn. Asked while drawing, for
    // the frames to come; a drawn frame forgets the earlier requests. The earliest request counts.
    static void redrawAt(std::int64_t ms) { s_redrawAt = std::min(s_redrawAt, ms); }
    static std::int64_t nextRedrawTime() { return s_redrawAt; }
    static void clearRedrawTime() { s_redrawAt = std::numeric_limits<std::int64_t>::max(); }
    // Stores a value that drawing reads; a different value counts as a change of what is drawn. True when it
    // differed.
    template <class T, class U> static bool setDrawnValue(T& field, U&& value) {
        if (field == value)
            return false;
        field = std::forward<U>(value);
        invalidateDrawing();
        return true;
    }
    // For the exact class, not for classes derived from it; cheap after the first call, so a constructor
    // may make it.
    template <class T> static void registerTrackedDrawing() {
        static const bool registered = (registerTrackedDrawing(typeid(T)), true);
        (void)registered;
    }
    static void registerTrackedDrawing(const std::type_info& type);
    bool drawingTracked() const;

    // --- Hooks of the layout pass, the frame and input
    // -------------------------------------------------------
    virtual void beforeLayout() {}
    virtual void afterLayout() {}
    virtual void layoutUpdated() {}
    virtual void onUpdate() {}
    virtual void onClick(float x, float y);
    virtual void onPress(float x, float y) {}
    virtual void onRelease(float x, float y) {}
    virtual void onMove(float x, float y) {}
    virtual void onPressEnded() {}
    virtual void onPointerEnter(float x, float y) {}
    virtual void onPointerLeave() {}
    virtual void onWheel(renderer::canvas::PointF point, float delta) {}
    virtual void onFocusedPointerEvent(const Targets& targets, int button, int kind) {}
    virtual void onDeactivated() {}
    virtual void onActivated() {}
    virtual void onFocusIn() {}
    virtual void onFocusOut(bool self) {}
    virtual bool onKeyPress(int key);
    virtual void onKeyUp(int key) {}
    virtual bool onKeyNavigation(int key) { return false; }
    virtual void onCharInput(std::uint32_t character) {}
    virtual void onDestroy() {}
    virtual void onFontScaleChanged(float value) {}
    virtual bool isPlacedByParent(int axis) const;
    virtual void measureTextWidth();
    virtual void fitHeightToText();
    virtual bool resetAutoSize();
    virtual void fitToChildren();
    // The element kinds (bits) shortcut masks are matched against; -1, all, unless the element says
    // otherwise.
    virtual std::int32_t shortcutMask() const { return m_shortcutMask; }
    void setShortcutMask(std::int32_t mask) { m_shortcutMask = mask; }
    virtual void setCode(int code) { m_code = code; }
    virtual int getCode() { return m_code; }
    virtual UIElement* clone();
    virtual void setBoundValue(const std::string& name, std::shared_ptr<const IMarkupValue> value);
    virtual bool allowsVerticalDrag() { return false; }
    virtual bool allowsHorizontalDrag() { return false; }

    // --- Pointer input, hover and focus
    // ----------------------------------------------------------------------
    bool routePointerEvent(float x, float y, int kind, int button, int pass);
    static bool dispatchPointerEvent(const Targets& targets, int button, int kind, int pass);
    bool containsPoint(renderer::canvas::PointF window, bool use3D,
                       renderer::canvas::PointF* local = nullptr);
    void collectTargets(renderer::canvas::PointF point, Targets& targets);
    bool movePressedOutside(renderer::canvas::PointF point);
    void endPress(renderer::canvas::PointF point);
    bool collectElementsAt(renderer::canvas::PointF point, std::vector<UIElement*>& out);
    void collectByArea(renderer::canvas::PointF point, bool force3D = false);
    void addElementHandler(std::shared_ptr<IElementHandler> handler);
    void setFocus();
    void removeFocus();
    bool hasFocus() const;
    static UIElement* focusedElement();
    void leaveHover();
    static void clearPressedList();
    static void setSuppressClick(bool suppress);
    static bool suppressClick();
    bool isUnderPointer() const;
    bool isPressed() const;
    bool isDragging() const { return m_drag && m_drag->dragging; }
    int clickCount() const { return m_clickCounts[0]; }
    EventHandlers& events();
    EventHandlers* eventsIfAny() const { return m_events.get(); }
    DragRecord& setDragCallback(std::function<bool(float, float, bool)> callback);
    DragRecord* dragRecord() const { return m_drag.get(); }
    void releaseInputState();
    bool isSolid() const { return m_solid; }
    void setSolid(bool solid) { m_solid = solid; }
    TabRecord& tabRecord();
    TabRecord* tabRecordIfAny() const { return m_tab.get(); }
    std::function<bool(UIElement*, bool)>& highlightCallback() { return m_highlightCallback; }

    // --- Tooltips
    // --------------------------------------------------------------------------------------------
    Tooltip& tooltip();
    Tooltip* tooltipIfAny() const { return m_tooltip.get(); }
    bool elisionTooltip() const { return m_elisionTooltip; }
    void setElisionTooltip(bool on) { m_elisionTooltip = on; }

    // --- Drawing transform and mapping
    // -----------------------------------------------------------------------
    void applyDrawingTransform(renderer::Canvas& canvas, float x, float y);
    std::pair<float, float> snappedSize();
    void scaleCentre(float& centreX, float& centreY);
    renderer::canvas::PointF mapToGlobal(renderer::canvas::PointF local);
    renderer::canvas::PointF mapFromGlobal(renderer::canvas::PointF global);
    renderer::canvas::RectF getGlobalRect(bool clip);
    float getGlobalX() { return getGlobalRect(false).left; }
    float getGlobalY() { return getGlobalRect(false).top; }
    renderer::canvas::RectF mapRectToAncestor(UIElement* ancestor, renderer::canvas::RectF rect, bool clip);
    renderer::canvas::RectF subtreeBounds(renderer::canvas::PointF origin, renderer::canvas::PointF scale);
    renderer::canvas::RectF layerBounds();
    std::pair<float, float> accumulatedScale() const;
    std::pair<float, float> scaledExtent();
    static void fitToScreen(renderer::canvas::RectF& rect);
    bool transformComputed() const { return m_transformComputed; }
    const renderer::Matrix4& viewMatrix() const { return m_viewMatrix; }
    const renderer::Matrix4& projectionMatrix() const { return m_projectionMatrix; }
    std::pair<float, float> viewportSize() const { return {m_viewportWidth, m_viewportHeight}; }
    void setScaleCenterOverrideX(int mode) {
        m_scaleCenterOverrideX = mode;
        invalidateDrawing();
    }
    void setScaleCenterOverrideY(int mode) {
        m_scaleCenterOverrideY = mode;
        invalidateDrawing();
    }

    // --- Appearance
    // ------------------------------------------------------------------------------------------
    void setBackground(std::string_view value);
    void setBackgroundImage(const std::string& name);
    void setBackgroundSprite(const renderer::Sprite* sprite);
    void clearBackgroundImage();
    void setBackgroundMask(const std::string& name);
    const renderer::Sprite* backgroundSprite() const { return m_background; }
    const renderer::Sprite* maskSprite() const { return m_mask; }
    const std::string& backgroundName() const { return m_backgroundName; }
    const std::string& maskName() const { return m_maskName; }
    bool backdropBlur() const { return m_backdropBlur; }
    float backdropBlurRadius() const { return m_backdropBlurRadius; }
    void setShader(const std::string& name);
    std::string effectName() const { return m_effectName; }
    int effectPass() const { return m_effectPass; }
    void setColorValue(std::string_view text, bool rgbOnly);
    Color getColor() const;
    void setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void setColorRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void setRed(float value);
    void setGreen(float value);
    void setBlue(float value);
    void setColorFloats(float r, float g, float b, float a);
    void setBrush(const renderer::canvas::Brush& brush);
    const renderer::canvas::Brush* customBrush() const { return m_customBrush.get(); }
    void setAlpha(float value);
    void setAlphaImmediately(float value);
    void setOpacity(float value) { m_opacity.set(value); }
    void setScaleX(float value) { m_scaleX.set(value); }
    void setScaleY(float value) { m_scaleY.set(value); }
    void setScaleXImmediately(float value);
    void setScaleYImmediately(float value);
    void setPivot(float x, float y);
    void setAngle(float degrees) { m_angle.set(degrees); }
    void setAngleX(float degrees);
    void setAngleY(float degrees);
    void setFontScale(float value) { m_fontScale.set(value); }
    int zIndex() const { return m_zIndex; }
    void setZIndex(int z) {
        m_zIndex = z;
        invalidateDrawing();
    }
    bool renderAfterChildren() const { return m_renderAfterChildren; }
    void setRenderAfterChildren(bool on) {
        m_renderAfterChildren = on;
        invalidateDrawing();
    }
    bool snapToPixels() const { return m_snapToPixels; }
    void setSnapToPixels(bool on) {
        m_snapToPixels = on;
        invalidateDrawing();
    }
    void setBoxShadow(std::string_view text);
    UIBoxShadow* boxShadow() const { return m_boxShadow.get(); }

    // --- Text
    // ------------------------------------------------------------------------------------------------
    // The text layout, made on first use; taking it counts as changing what the element draws.
    TextLayout& textLayout();
    // The same layout for reading it and for drawing it: taking it changes nothing. Settings made through it
    // while the element draws show in that frame; anywhere else changes go through textLayout() or the text
    // setters.
    TextLayout& textLayoutForDrawing() { return ensureTextLayout(); }
    TextLayout* textLayoutIfAny() const { return m_textLayout.get(); }
    std::shared_ptr<MVFont> font();
    void setFont(const std::shared_ptr<MVFont>& font);
    void setTextAlign(std::string_view name);
    void setElisionMode(std::string_view name);
    LocalizedText& localizedText();
    bool textAlignmentSet() const { return m_textAlignSet; }
    AppModelBinding* appModelBinding() const { return m_binding.get(); }
    void applyBindings(const ModelIndex& index);

private:
    friend class AnimatedPropertyAccess;
    friend class LocalizedText;
    friend class AppModelBinding;

    static void updateSubtree(UIElement* element);
    static std::unordered_set<const UIElement*>& liveTrees();
    static void markLive();
    template <int Id> static void propertyCallback(void* context, int kind, float value) {
        static_cast<UIElement*>(context)->onPropertyChanged(Id, kind, value);
    }
    void onPropertyChanged(int id, int kind, float value);
    // The animated properties a property id designates (one, or a group).
    template <class F> void forEachProperty(int id, F&& f);
    void writeLayout(AnimatedFloat& property, float value);
    void writeLayoutClampMin(AnimatedFloat& property, float value);
    void markDirtyWalk();
    void placeInParent();
    void updateTextBox();
    void stackPrePass();
    void distributeStretch();
    void stackChildren();
    void spaceUniformly();
    void flowChildren();
    void measureContent();
    void layoutWithFixedModes(bool width, bool height);
    bool flowsInStack(const UIElement* child) const;
    bool takesPart(const UIElement* child) const;
    void defaultPointerHandling(int kind, renderer::canvas::PointF local, int pass, bool& result);
    void releaseClickSequence();
    void dragMove(int x, int y);
    void dragRelease(int x, int y);
    void connectElision();
    TextLayout& ensureTextLayout();
    void propagateFocusToChildren(bool focused);
    std::pair<float, float> centringOffsets();

    // Animated properties: their callbacks report the property ids.
    AnimatedFloat m_x, m_y, m_width, m_height, m_alpha;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_visiting = false;
    // Whether the class's drawing is tracked, as of the registry version it was looked up in; beside the
    // visibility that drawing reads first.
    mutable bool m_drawingTracked = false;
    mutable std::uint32_t m_trackedVersion = 0;
    UIElement* m_parent = nullptr;
    std::vector<UIElement*> m_children;
    Alignment m_horizontalAlignment = AlignFixed;
    Alignment m_verticalAlignment = AlignFixed;
    SizeMode m_widthMode = SizeFixed;
    SizeMode m_heightMode = SizeFixed;
    ContentAlign m_contentAlign = ContentNone;
    Alignment m_scrollAlign = AlignFixed;
    float m_percentWidth = 0.0f;
    float m_percentHeight = 0.0f;
    float m_stretchWidth = std::numeric_limits<float>::quiet_NaN();
    float m_stretchHeight = std::numeric_limits<float>::quiet_NaN();
    float m_minWidth = 0.0f;
    float m_minHeight = 0.0f;
    float m_maxWidth = 1000000.0f;
    float m_maxHeight = 1000000.0f;
    float m_textMargins[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    InternedName m_name;
    InternedName m_className;
    UIElement* m_owner = nullptr;

protected:
    int m_kind = 0;

private:
    std::unique_ptr<BasicHandlerList<UIElement*>> m_destroyHandlers;
    int m_maxLines = 1;
    bool m_clipChildren = false;
    bool m_scrollVertical = false;
    bool m_scrollHorizontal = false;
    bool m_solid = false;
    bool m_snapToPixels = true;
    bool m_textAlignSet = false;
    float m_contentHeight = 0.0f;
    float m_contentWidth = 0.0f;
    // False until the first layout measures the content: the bars cannot tell before whether it fits.
    bool m_contentMeasured = false;
    float m_scrollOffsetX = 0.0f;
    float m_scrollOffsetY = 0.0f;
    std::unique_ptr<Tooltip> m_tooltip;
    std::function<bool(UIElement*, bool)> m_highlightCallback;
    std::unique_ptr<TabRecord> m_tab;
    std::unique_ptr<EventHandlers> m_events;
    struct ScrollBars {
        UIScrollBar* horizontal = nullptr;
        UIScrollBar* vertical = nullptr;
    };
    std::unique_ptr<ScrollBars> m_scrollBars;
    std::function<void()> m_layoutCallback;
    int m_id;
    bool m_dead = false;
    std::unique_ptr<StyleRecord> m_styleState;
    std::vector<std::shared_ptr<IElementHandler>> m_elementHandlers;
    renderer::Matrix4 m_viewMatrix;
    renderer::Matrix4 m_projectionMatrix;
    float m_viewportWidth = 0.0f;
    float m_viewportHeight = 0.0f;
    bool m_transformComputed = false;
    // The element lies inside a rotated element.
    bool m_in3D = false;
    std::unique_ptr<TextLayout> m_textLayout;
    ElementHandle m_handle;
    std::string m_effectName;
    int m_effectPass = 0;
    int m_effectAuxIndex = -1;
    bool m_effectCircle = false;
    int m_zIndex = 0;
    std::shared_ptr<IAnimationGroup> m_animationGroup;
    std::unique_ptr<UIBoxShadow> m_boxShadow;
    const renderer::Sprite* m_background = nullptr;
    const renderer::Sprite* m_mask = nullptr;
    std::string m_backgroundName;
    std::string m_maskName;
    bool m_renderAfterChildren = false;
    std::shared_ptr<callback<void(bool)>> m_elisionConnection;
    int m_scaleCenterOverrideX = 0;
    int m_scaleCenterOverrideY = 0;
    int m_code = -1;
    std::int32_t m_shortcutMask = -1;
    std::vector<UIElement*> m_drawOrder;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    float m_autoScrollSpeedX = 900.0f;
    float m_autoScrollSpeedY = 900.0f;
    float m_autoScrollVelocityX = 0.0f;
    float m_autoScrollVelocityY = 0.0f;
    float m_autoScrollEdge = 15.0f;
    bool m_animating = false;
    bool m_textSelectable = false;
    bool m_selectionContainer = false;
    bool m_layoutDirty = true;
    bool m_inLayout = false;
    int m_animationDrivesPosition = 0;
    int m_clickCounts[2] = {0, 0};
    std::int64_t m_lastReleaseTime = 0;
    std::int64_t m_pressTime = 0;
    std::unique_ptr<renderer::canvas::Brush> m_customBrush;
    float m_backdropBlurRadius = 0.0f;
    const void* m_capturedLayer = nullptr;
    bool m_backdropBlur = false;
    bool m_elisionTooltip = false;
    std::unique_ptr<LocalizedText> m_localizedText;
    std::unique_ptr<AppModelBinding> m_binding;
    bool m_layoutWrite = false;
    AnimatedFloat m_opacity, m_red, m_green, m_blue, m_fontScale;
    AnimatedFloat m_marginLeft, m_marginRight, m_marginTop, m_marginBottom;
    AnimatedFloat m_scaleX, m_scaleY, m_pivotX, m_pivotY, m_angle;
    float m_angleY = 0.0f;
    float m_angleX = 0.0f;
    bool m_rotatedZ = false;
    bool m_rotatedY = false;
    bool m_rotatedX = false;
    bool m_rotated = false;
    float m_savedPivotX = 0.0f;
    float m_savedPivotY = 0.0f;
    bool m_pivotSaved = false;
    std::unique_ptr<std::unordered_map<int, std::unique_ptr<signal<void(int, float)>>>> m_propertyObservers;
    std::string m_styleSheetPath;
    mutable InternedName m_typeName;
    std::unique_ptr<DragRecord> m_drag;
    inline static std::uint64_t s_drawGeneration = 0;
    inline static std::int64_t s_redrawAt = std::numeric_limits<std::int64_t>::max();
    inline static int s_updateDepth = 0;
    inline static bool s_updateLive = false;
};

// Runs once per frame before the tree is updated and drawn: destroys the elements deleteLater queued.
class ElementsDeleter final : public FrameCallback {
public:
    void run() override { UIElement::deletePending(); }
};

} // namespace F2
