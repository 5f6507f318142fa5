#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/itemviews/ItemRect.h"
#include "engine/ui/models/ModelIndexPersistent.h"
#include "engine/ui/widgets/UIControl.h"
#include "engine/ui/widgets/Vec2.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace F2 {

class AttributeRegistry;
class ModelBase;
class ModelSelection;
class ViewEditorBase;
class ViewFactoryBase;
class ViewProcessingBase;
class ViewScroller;
namespace renderer {
class Canvas;
}

// A visible rectangle (min x, min y, max x, max y) in content coordinates; empty is (+inf, +inf, -inf, -inf).
struct ViewRect {
    float x0 = std::numeric_limits<float>::infinity();
    float y0 = std::numeric_limits<float>::infinity();
    float x1 = -std::numeric_limits<float>::infinity();
    float y1 = -std::numeric_limits<float>::infinity();

    static ViewRect empty() { return {}; }
    bool isEmpty() const { return !(x0 <= x1) || !(y0 <= y1); }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    float minAlong(int axis) const { return axis == 0 ? x0 : y0; }
    float maxAlong(int axis) const { return axis == 0 ? x1 : y1; }
    vec2f size() const { return {x1 - x0, y1 - y0}; }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// Where scrollTo puts an item: at the start of the view, in its middle, or at its end.
enum class ScrollOffset : int { Begin = 0, Middle = 1, End = 2 };

// The base of the item views: it binds a model (held by shared pointer, so that a model dropped by everyone
// else outlives the view's use of it) and makes that model's selection, chooses the factory that makes each
// item's element, runs the per-item processing steps, opens one editor at a time over an item, keeps the
// scrolling and item-animation settings, drags and flings the content through the view's scroller, and
// notices size and screen-scale changes. Derived views lay the items out. Main thread only.
class ViewBase : public UIControl {
public:
    // An item element with the factory that made it; made only when both are set.
    struct ItemElement {
        UIElement* element = nullptr;
        std::shared_ptr<ViewFactoryBase> factory;
        explicit operator bool() const { return element && factory; }
    };

    ViewBase();
    ~ViewBase() override;

    // Replaces the selection (even for the same model) and stores the model; derived views rebuild.
    virtual void setModel(std::shared_ptr<ModelBase> model);
    const std::shared_ptr<ModelBase>& model() const { return m_model; }
    // The bound model, or the shared empty model.
    ModelBase& modelOrEmpty() const;
    ModelSelection* selection() const { return m_selection.get(); }

    virtual vec2f contentSize() = 0;
    // The element's size minus the content insets.
    virtual vec2f viewportSize();
    virtual ViewRect visibleRect() = 0;
    virtual int firstVisibleRow() = 0;
    virtual int lastVisibleRow() = 0;
    virtual int firstVisibleColumn() = 0;
    virtual int lastVisibleColumn() = 0;
    virtual ItemRect visualRect(const ModelIndex& index) = 0;
    virtual void setScrollPosition(vec2f position, bool stopScroller) = 0;
    virtual void scrollTo(const ModelIndex& index, ScrollOffset offset, bool stopScroller) = 0;
    void scrollToIndex(const ModelIndex& index, bool stopScroller) {
        scrollTo(index, ScrollOffset::Begin, stopScroller);
    }
    virtual void resetItems() = 0;
    virtual std::vector<UIElement*> visibleElements() { return {}; }
    virtual std::shared_ptr<ViewFactoryBase> factoryByName(const std::string& name);
    virtual std::shared_ptr<ViewFactoryBase> factoryFor(const ModelIndex& index);
    virtual bool isOddRow(const ModelIndex& index) { return index.isValid() && (index.row() & 1) != 0; }
    virtual bool isOddColumn(const ModelIndex& index) { return index.isValid() && (index.column() & 1) != 0; }
    virtual bool isExpanded(const ModelIndex& index) { return false; }
    // Bit 0 always, bit 1 width changed, bit 2 height changed, bit 3 screen scale changed.
    virtual void onGeometryChanged(int flags) {}

    // Factories and processing steps.
    void setDefaultFactory(std::shared_ptr<ViewFactoryBase> factory);
    const std::shared_ptr<ViewFactoryBase>& defaultFactory() const { return m_defaultFactory; }
    void registerFactory(std::shared_ptr<ViewFactoryBase> factory);
    void setRowFactory(int row, std::shared_ptr<ViewFactoryBase> factory);
    void addProcessing(std::shared_ptr<ViewProcessingBase> step);
    ViewFactoryBase* findFactory(const std::string& name);
    void applyProcessing(const ModelIndex& index, UIElement* element);
    ItemElement createItemElement(const ModelIndex& index, vec2f cellSize) {
        return createItemElement(index, 2, cellSize);
    }
    ItemElement createItemElement(const ModelIndex& index, int kind, vec2f cellSize);
    void releaseItemElement(ItemElement& item);
    // Applies the style sheets again to every element of the view's factories and to the open editor.
    void restyleItems();

    // Settings.
    void setFetchThreshold(int value) { m_fetchThreshold = value < 0 ? 0 : value; }
    int fetchThreshold() const { return m_fetchThreshold; }
    void setAnimationInsert(bool on) { m_animationInsert = on; }
    void setAnimationRemove(bool on) { m_animationRemove = on; }
    void setAnimationChange(bool on) { m_animationChange = on; }
    bool animationInsert() const { return m_animationInsert; }
    bool animationRemove() const { return m_animationRemove; }
    bool animationChange() const { return m_animationChange; }
    void setAnimationTimes(float insert, float remove, float change);
    float animationTimeInsert() const { return m_animationTimeInsert; }
    float animationTimeRemove() const { return m_animationTimeRemove; }
    float animationTimeChange() const { return m_animationTimeChange; }
    void setTrackGeometry(bool on) { m_trackGeometry = on; }
    void setScrollBarsVisible(bool on);
    void copyViewSettings(ViewBase* other) const;
    ViewScroller* scroller() const { return m_scroller; }
    vec2f contentInsets() const { return m_contentInsets; }
    void setContentInsets(vec2f insets) { m_contentInsets = insets; }

    // Scroll commands of automation scripts: 0 top, 1 bottom, 2 left edge, 3 right edge, 4 page left,
    // 5 page right, 6 page up, 7 page down. Empty for other commands; false when a page move cannot move.
    std::optional<bool> automationCommand(int command);

    // Opens an editor over the item (its element is `anchor`); only one is open at a time, and opening
    // another first asks the open one to close. False (the editor is dropped) for an invalid index, an index
    // of another model, a null editor, an editor that made no element or an open editor that stays open.
    bool openEditor(const ModelIndex& index, UIElement* anchor, std::shared_ptr<ViewEditorBase> editor);
    UIElement* editorElement() const { return m_editorElement.get(); }
    ModelIndex editorIndex() const { return m_editorIndex.index(); }
    // Asks the open editor to close, as a press outside it does; true when it closed or none was open.
    bool closeEditor();

    // The drag handler's entry: a pointer movement (already inverted and scaled), and whether the pointer
    // is still down.
    bool dragScroll(float dx, float dy, bool dragging);
    // Whether the pointer drags the content now.
    bool dragScrolling() const { return m_dragScrolling; }
    // The drag handler's steps, from the pointer dispatch's drag lists or from a view that follows its own
    // pointer: a drag starts at a point, moves the content by the pointer's movement, and flings it at the
    // end.
    bool dragStart(vec2f position);
    bool dragMove(vec2f position);
    bool dragEnd();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    static AttributeRegistry& attributeTable();
    static bool setAttributeFallback(std::string_view name, UIElement* element, std::string_view value);
    static std::string getAttributeFallback(std::string_view name, UIElement* element);

    // The element's inspection record, then "visibleElements": the shown item elements by address.
    void writeJson(json::JsonStringBuilder& builder) override;
    void afterLayout() override;
    bool allowsVerticalDrag() override;
    bool allowsHorizontalDrag() override;
    // A view is not cloned as a plain control; the derived views clone themselves.
    UIElement* clone() override;

    // The scroller's bars ask for a scroll position as a fraction of the scrollable range.
    void scrollToFractionY(double fraction) override;
    void scrollToFractionX(double fraction) override;

protected:
    // (0, 0) to the viewport's size.
    ViewRect viewportRect() {
        const vec2f size = viewportSize();
        return {0.0f, 0.0f, size.x, size.y};
    }
    // Clamps a visible rectangle into the content and gives it the viewport's size; stops the scroller on
    // an axis that hit an edge. The empty rectangle becomes the viewport at (0, 0).
    void adjustVisibleRect(ViewRect& rect, vec2f contentSize);
    void pushContentClip(renderer::Canvas& canvas);
    void pushContentClip(renderer::Canvas& canvas, const ItemRect& rect);
    void popContentClip(renderer::Canvas& canvas);
    static void setItemCellSize(UIElement* element, vec2f size);
    void setItemStyleState(UIElement* element, std::int16_t index, std::int16_t indexFromEnd, bool odd,
                           bool flag, bool markView);
    // Sends the pointer's current place through the derived view's pointer dispatch again.
    void refreshHover();
    virtual bool dispatchPointer(vec2f position, int kind) { return false; }
    void markStylesDirty();
    // While claimed, pointer drags over the view stop at it (for its drag handler) instead of reaching the
    // elements under it.
    void claimDrag(bool on);
    // For a view that sees every press, move and release itself and calls the drag steps from there: the
    // pointer dispatch's drag lists no longer call them.
    void followOwnDrags();

    ViewScroller* m_scroller = nullptr;
    std::vector<connection> m_modelConnections;

private:
    void dropEditor();

    bool m_animationInsert = false;
    bool m_animationRemove = false;
    bool m_animationChange = false;
    bool m_trackGeometry = false;
    float m_animationTimeInsert = 0.1f;
    float m_animationTimeRemove = 0.1f;
    float m_animationTimeChange = 0.2f;
    float m_cachedWidth = 0.0f;
    float m_cachedHeight = 0.0f;
    float m_cachedScale = 1.0f;
    vec2f m_contentInsets;
    ModelIndexPersistent m_editorIndex;
    std::shared_ptr<ViewEditorBase> m_editor;
    // Weak: the element lives in a tree, which may drop it.
    ElementRef m_editorElement;
    connection m_editorConnection;
    std::int32_t m_editorTouchListener = -1;
    int m_fetchThreshold = 0;
    std::unordered_map<int, std::shared_ptr<ViewFactoryBase>> m_rowFactories;
    std::unordered_map<std::string, std::shared_ptr<ViewFactoryBase>> m_namedFactories;
    std::shared_ptr<ViewFactoryBase> m_defaultFactory;
    std::shared_ptr<ModelBase> m_model;
    std::unique_ptr<ModelSelection> m_selection;
    std::unordered_set<std::shared_ptr<ViewProcessingBase>> m_processing;
    vec2f m_dragVelocity;
    vec2f m_dragLast;
    bool m_dragScrolling = false;
};

} // namespace F2
