#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/itemviews/ItemRect.h"
#include "engine/ui/itemviews/ViewBase.h"
#include "engine/ui/itemviews/ViewFactoryBase.h"
#include "engine/ui/models/ModelIndexPersistent.h"

#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {

// The scrolling list (markup "ViewItemsList"): the rows (column 0) under a root index one below the other,
// or side by side. Only the rows in view have elements, which come from the view's factories and go back to
// them when their rows leave the view, so that scrolling makes no elements once the pools hold enough. The
// row elements are not children of the list: the list places, updates, draws and feeds them itself. Rows
// are measured simply (one standard row, and rows with a "size_hint") or accurately (every row from its
// element, a few ahead each frame); inserted and removed rows and whole-model reorderings animate, and a
// freshly filled list can appear with a staggered animation. Main thread only.
class ViewItemsList : public ViewBase {
public:
    enum Orientation : int { Horizontal = 0, Vertical = 1 };
    enum Measuring : int { Simplified = 0, Accurate = 1 };
    using AppearanceFunction = std::function<void(UIElement*, float delay)>;

    ViewItemsList();
    ~ViewItemsList() override;

    signal<void(int, int)> visibleRangeChanged;
    signal<void(const ModelIndex&)> itemClicked;
    signal<void(const ModelIndex&)> itemHoverEntered;
    signal<void(const ModelIndex&)> itemHoverLeft;
    signal<void(int)> hoveredRowChanged;
    // (visible rectangle, {0, 0, content width, content height})
    signal<void(const ViewRect&, const ViewRect&)> visibleRectChanged;
    signal<void(const ViewRect&, const ViewRect&)> contentSizeChanged;

    void setModel(std::shared_ptr<ModelBase> model) override;
    void setRootIndex(const ModelIndex& root);
    ModelIndex rootIndex() const { return m_rootIndex.index(); }
    void setOrientation(int orientation);
    int orientation() const { return m_orientation; }
    void setMeasuring(int measuring);
    int measuring() const { return m_measuring; }
    // Index 0 serves horizontal lists, 1 vertical ones; the list does not own it.
    void setSeparator(int index, UIElement* separator);
    UIElement* separator(int index) const { return index == 0 || index == 1 ? m_separators[index] : nullptr; }
    void setClaimDrag(bool on) { m_claimDrag = on; }
    // A fade value for the first or the last edge ("20 linear-gradient(...)"); false when it does not parse.
    bool setFade(int edge, std::string_view value);
    UIElement* fadeElement(int edge) const { return m_fades[edge].element; }

    // Forgets the measured geometry and the shown rows; the next frame pass builds them again.
    void invalidateLayout();
    void recycleAllItems();
    ItemRect itemRect(const ModelIndex& index);
    int rowAt(float position);
    int hoveredRow() const { return m_hoveredRow; }
    // Rows that have an element now, in row order.
    std::vector<int> shownRows() const;
    UIElement* elementOfRow(int row) const;
    std::size_t recycledItemCount() const { return m_recycledItems.size(); }

    // Staggered appearance (only while UI animations are on).
    void setAppearanceAnimation(AppearanceFunction function) {
        setAppearanceAnimation(std::string(), std::move(function));
    }
    void setAppearanceAnimation(const std::string& childName, AppearanceFunction function);
    void animateAppearance(float delay, float step);
    void playAppearance(float delay, float step);
    void playAppearance(int firstRow, int lastRow, float delay, float step);
    void clearAppearance();
    bool appearancePlanned() const { return m_appearanceDelay >= 0.0f; }
    // Where the list asks whether UI animations are on (the application's "UIAnimations" setting); on
    // until the application installs its answer.
    static void setUiAnimationsSource(std::function<bool()> source);
    static bool uiAnimationsEnabled();

    bool rowShown(int row) const;
    bool hasRowAnimation(int row) const { return m_rowAnimations.count(row) != 0; }
    std::size_t rowAnimationCount() const { return m_rowAnimations.size(); }

    // ViewBase
    vec2f contentSize() override;
    ViewRect visibleRect() override { return m_visibleRect; }
    int firstVisibleRow() override { return m_firstVisibleRow; }
    int lastVisibleRow() override { return m_lastVisibleRow; }
    int firstVisibleColumn() override { return 0; }
    int lastVisibleColumn() override { return 0; }
    ItemRect visualRect(const ModelIndex& index) override { return itemRect(index); }
    void setScrollPosition(vec2f position, bool stopScroller) override;
    void scrollTo(const ModelIndex& index, ScrollOffset offset, bool stopScroller) override;
    void resetItems() override { invalidateLayout(); }
    std::vector<UIElement*> visibleElements() override;
    void onGeometryChanged(int flags) override;

    // UIElement
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    static AttributeRegistry& attributeTable();
    static void registerClass();
    void styleApplied() override;
    void drawContent(renderer::Canvas& canvas) override;
    void onUpdate() override;
    void onPress(float x, float y) override;
    void onRelease(float x, float y) override;
    void onMove(float x, float y) override;
    void onPointerEnter(float x, float y) override;
    void onPointerLeave() override;
    void onWheel(renderer::canvas::PointF point, float delta) override;
    void onDeactivated() override;
    void onFontScaleChanged(float value) override;
    UIElement* clone() override;

protected:
    bool dispatchPointer(vec2f position, int kind) override;

private:
    struct Item {
        ViewFactoryElementHandle element;
        // During a change animation: the content that stood at the row before the change.
        ViewFactoryElementHandle second;
        int row = -1;
    };
    struct RowAnimation {
        bool shown = true;
        bool collapsing = false;
        bool animated = true;
        bool slide = false;
        bool reveal = false;
        float elapsed = 0.0f;
        float duration = 0.0f;
        float extraExtent = 0.0f;
        float fullExtent = 0.0f;
        float progress() const;
    };
    struct Fade {
        bool enabled = true;
        float distance = 0.0f;
        UIElement* element = nullptr;
    };

    int axis() const { return m_orientation == Vertical ? 1 : 0; }
    int rowCount() const;
    ModelIndex indexOfRow(int row) const;
    float separatorExtent() const;
    void connectModel();

    // Rows and their elements.
    void ensureItem(int row, bool layoutNow);
    void ensureVisibleItems(bool layoutNow);
    void applyItemState(UIElement* element, const ModelIndex& index, int row);
    void recycleHiddenItems();
    void recycle(std::unique_ptr<Item> item);
    void refreshItem(Item& item, int row);
    void updateRows(int first, int last);
    void markDirty(int first, int last);
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void measureToVisibleEnd();
    void checkContentSize();
    void setHoveredRow(int row);
    void frameLayout();
    void drawFade(renderer::Canvas& canvas, int edge);

    // Measuring.
    ItemRect rowBox(int row, bool applyAnimations);
    vec2f measureRow(const ModelIndex& index);
    void measureRows(int first, int last);
    void measureTemplate();
    void dropTemplate();
    void updateSizeHint(const ModelIndex& index);
    void remeasureItem(const Item& item);
    void measureAhead();
    void shiftBoxes(std::size_t from, float delta);
    bool templateRowIn(int first, int last) const;

    // Row animations and appearance.
    void applyRowAnimations(ItemRect& box, int row);
    void animateInsertedRows(int first, int last);
    void animateRemovedRows(int first, int last);
    void animateChangedRows();
    void advanceRowAnimations();
    void playPlannedAppearance();
    void playAppearanceOf(UIElement* element, float delay);
    void shiftRowAnimations(int from, int delta, int dropFirst, int dropLast);
    bool planAppearance(float delay, float step);

    bool m_pendingChangeAnimation = false;
    bool m_claimDrag = false;
    int m_orientation = Vertical;
    int m_measuring = Simplified;
    int m_pressedRow = -1;
    int m_hoveredRow = -1;
    int m_firstVisibleRow = -1;
    int m_lastVisibleRow = -1;
    int m_previousFirstVisibleRow = -1;
    int m_previousLastVisibleRow = -1;
    int m_measureAheadRows = 100;
    // The row the simplified template was measured from; -1 without one.
    int m_templateRow = -1;
    float m_frameTime = 0.0f;
    float m_appearanceDelay = -1.0f;
    float m_appearanceStep = 0.0f;
    vec2f m_lastContentSize;
    ViewRect m_lastVisibleRect;
    ViewRect m_visibleRect;
    std::int64_t m_lastFrameMs = -1;
    std::vector<std::unique_ptr<Item>> m_items;
    std::deque<std::unique_ptr<Item>> m_recycledItems;
    int m_dirtyFirst = INT_MAX;
    int m_dirtyLast = INT_MIN;
    std::vector<ItemRect> m_rowBoxes;
    std::vector<ItemRect> m_removedBoxes;
    std::unordered_map<int, vec2f> m_sizeHints;
    std::unordered_map<int, RowAnimation> m_rowAnimations;
    UIElement* m_separators[2] = {nullptr, nullptr};
    vec2f m_separatorSizes[2];
    Fade m_fades[2];
    std::unordered_map<std::string, AppearanceFunction> m_appearanceAnimations;
    std::vector<int> m_appearanceRows;
    ModelIndexPersistent m_rootIndex;
};

} // namespace F2
