#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/ui/element/ElementRef.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/itemviews/ViewBase.h"
#include "engine/ui/itemviews/ViewFactoryBase.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/treeview/ViewHeader.h"
#include "engine/ui/widgets/Vec2.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {

class AttributeRegistry;
class ModelHeader;
class ModelSelection;
class ViewFactoryDefaultHeader;
namespace renderer {
struct Sprite;
}

// The tree view (markup "ViewItemsTree"): a hierarchical model shown as one flat list of rows with columns
// under a header row. Expanded parents are followed by their shown descendants; only the rows and columns
// inside the viewport have elements (rows from a pool, cells from their factories), so scrolling creates
// nothing once the pools are filled. Model changes only set the rows-rebuild flag; the next frame's update
// rebuilds. The header row comes from the header model's data, pinned columns stay at their edge while the
// content scrolls sideways, and newly expanded rows appear with a staggered animation. As an item view it
// binds its model (by shared pointer) and selection, takes its cell factories, scroller and drags from the
// view base, and its editor stays its own. Main thread only.
class ViewItemsTree : public ViewBase, private ViewHeader::Owner {
public:
    class UIRow;
    enum ScrollOffset : int { Begin = 0, Middle = 1, End = 2 };
    enum MeasuringMode : int { Simplified = 0, Accurate = 1 };
    // The kind of the requests the tree gives its cell factories: 1 refreshes a bound cell in place, and 2 is
    // added while a cell is made or refreshed to be measured.
    enum CellRequest : int { BindCell = 0, RefreshCell = 1, MeasureCell = 2 };

    struct CellEntry {
        UIElement* element = nullptr;
        std::shared_ptr<ViewFactoryBase> factory;
        bool hovered = false;
    };
    struct RowEntry {
        std::vector<CellEntry> cells;
        ModelIndex index;
        std::int32_t parentRow = -1;
        std::int32_t visibleDescendants = 0;
        std::int32_t siblingPosition = -1;
        std::int32_t shownChildren = 0;
        std::uint16_t depth = 0;
        std::uint16_t height = 0;
        std::uint16_t top = 0;
        UIRow* element = nullptr;
        bool expanded = false;
        bool hasNextSibling = false;
        bool measured = false;
        bool hasChildren = false;
    };
    struct HeaderRow {
        UIRow* element = nullptr;
        std::vector<CellEntry> cells;
        bool hovered = false;
    };
    struct ItemAnimation {
        float angle = 0.0f;
        float opacity = 1.0f;
        std::int64_t start = std::numeric_limits<std::int64_t>::max();
        std::int64_t end = std::numeric_limits<std::int64_t>::max();
        bool idle() const { return start == std::numeric_limits<std::int64_t>::max(); }
    };
    // A row state's background: brush, image and margin.
    struct Background {
        renderer::canvas::Brush brush;
        const renderer::Sprite* image = nullptr;
        float margin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };
    enum BackgroundKind : int { ExpandedBackground = 0, SelectionBackground = 1, HoverBackground = 2 };

    ViewItemsTree();
    ~ViewItemsTree() override;

    signal<void(const ModelIndex&)> expanded;
    signal<void(const ModelIndex&)> collapsed;
    signal<void(int, int)> visibleRowsChanged;
    signal<void(int, int)> visibleColumnsChanged;
    signal<void(const renderer::canvas::RectF&, const renderer::canvas::RectF&)> viewportChanged;
    signal<void(const ModelIndex&)> hoveredChanged;
    signal<void(const ModelIndex&)> clicked;
    signal<void(int)> headerClicked;
    signal<void(int, ModelBase::SortOrder)> sortChanged;

    // Registers "ViewItemsTree" and "view_tree_row" with the builder (idempotent).
    static void registerClass();
    static AttributeRegistry& attributeTable();
    // The application's "UIAnimations" setting, which appearance animations follow (on by default).
    static void setUIAnimationsEnabled(bool on);
    static bool uiAnimationsEnabled();

    // --- Model binding (structure)
    void setModel(std::shared_ptr<ModelBase> model) override;
    const std::shared_ptr<ModelHeader>& headerModel() const { return m_headerModel; }
    ViewHeader& viewHeader() { return *m_viewHeader; }
    void setSort(int column, ModelBase::SortOrder order);

    void expand(const ModelIndex& index);
    void expandIndex(const ModelIndex& index, bool animate);
    void collapse(const ModelIndex& index);
    bool isExpanded(const ModelIndex& index) override;
    bool hasChildren(const ModelIndex& index) const;
    int rowOf(ModelIndex index) const;
    ModelIndex rowIndex(int row, int column) const;
    ModelIndex indexAt(int row, int shownColumn);
    // The cell's rectangle in content coordinates; empty when the cell is not shown.
    renderer::canvas::RectF cellRect(const ModelIndex& index);
    ItemRect visualRect(const ModelIndex& index) override;
    vec2f contentSize() override { return {static_cast<float>(m_contentWidth), m_contentHeight}; }
    const renderer::canvas::RectF& viewport() const { return m_viewport; }
    ViewRect visibleRect() override {
        return {m_viewport.left, m_viewport.top, m_viewport.right, m_viewport.bottom};
    }
    int firstVisibleRow() override { return m_firstVisibleRow; }
    int lastVisibleRow() override { return m_endVisibleRow - 1; }
    int endVisibleRow() const { return m_endVisibleRow; }
    int firstVisibleColumn() override { return m_firstVisibleColumn; }
    int lastVisibleColumn() override { return m_endVisibleColumn - 1; }
    int endVisibleColumn() const { return m_endVisibleColumn; }
    std::vector<UIElement*> visibleItems() const;
    std::vector<UIElement*> visibleElements() override { return visibleItems(); }
    // The header row element, the bound row elements of rows [0, end visible row), then the children.
    const std::vector<UIElement*>& children();
    void rebindVisibleRows();
    bool isOddRow(int row) const { return (row & 1) != 0; }
    bool isOddColumn(int column) const { return (column & 1) != 0; }

    // --- Rows
    const std::vector<RowEntry>& rows() const { return m_rows; }
    const HeaderRow& headerRow() const { return m_header; }
    int measuredRowCount() const { return m_measuredRowCount; }
    bool rowsRebuildPending() const { return m_rowsRebuild; }
    int measureRows(int position, int batch);
    int rowAt(float x, float y);
    void setMeasuring(int mode);
    int measuring() const { return m_measuring; }
    std::size_t rowElementCount() const { return m_rowElements.size(); }

    // --- Header
    void rebuildHeader();
    int headerColumnAt(float x);
    bool columnContains(int column, float x);

    // --- Drawing and scrolling
    float setViewport(vec2f position, bool stopScroller);
    void setScrollPosition(vec2f position, bool stopScroller) override {
        setViewport(position, stopScroller);
    }
    void scrollTo(const ModelIndex& index, int offset, bool stopScroller);
    void scrollTo(const ModelIndex& index, F2::ScrollOffset offset, bool stopScroller) override {
        scrollTo(index, static_cast<int>(offset), stopScroller);
    }
    void resetItems() override;
    vec2f contentOrigin() const { return m_origin; }
    const std::vector<ItemAnimation>& itemAnimations() const { return m_animations; }

    // --- Input, hover and the editor
    const ModelIndex hoveredIndex() const;
    const ModelIndex pressedIndex() const;
    void setHoveredIndex(const ModelIndex& index);
    bool dispatchPointer(vec2f position, int kind) override;
    // Opens a text editor over the cell, kept bound while it is open; committing writes "display".
    bool openEditor(const ModelIndex& index);
    void closeEditor(bool commit);
    UIElement* editorElement() const { return m_editor.get(); }
    ModelIndex editorIndex() const;
    const renderer::canvas::Pen& columnSeparator() const { return m_columnSeparator; }
    const renderer::canvas::Pen& rowSeparator() const { return m_rowSeparator; }
    bool hoverModeRow() const { return m_hoverModeRow; }
    bool selectionModeRow() const { return m_selectionModeRow; }

    // --- UIElement
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void styleApplied() override;
    void writeJson(json::JsonStringBuilder& builder) override;
    void onUpdate() override;
    void drawContent(renderer::Canvas& canvas) override;
    void drawOverlay(renderer::Canvas& canvas) override;
    void onPress(float x, float y) override;
    void onRelease(float x, float y) override;
    void onMove(float x, float y) override;
    void onPointerEnter(float x, float y) override;
    void onPointerLeave() override;
    void onWheel(renderer::canvas::PointF point, float delta) override;
    void onDeactivated() override;
    void onFontScaleChanged(float value) override;

private:
    friend class UIRow;
    friend struct TreeAttributes;

    // ViewHeader::Owner
    std::shared_ptr<ModelBase> headerModelSource() const override { return model(); }
    std::optional<float> measureItemWidth(const ModelIndex& index, float width, float height) override;

    // Structure
    void onRowsAboutToBeRemoved(const ModelIndex& parent, int first, int last);
    void onLayoutChanged(const ModelBase::Parents&);
    void onDataChanged(const ModelIndex& topLeft, const ModelIndex& bottomRight);
    void onSortRequested(int column, ModelBase::SortOrder order);
    void onColumnsChanged();
    ModelIndex rootIndex() const;
    static ModelIndex columnZero(const ModelIndex& index);
    bool inExpandedSet(const ModelIndex& index) const;

    // Rows
    void rebuildRows();
    void buildRows(int parentRow);
    bool rowContains(float y, int row);
    bool rowAtViewportBottom(int row);
    void bindRows(int first, int end);
    // `row`, when known, is the row position showing the index; otherwise it is looked up.
    UIElement* bindCell(const ModelIndex& index, bool measuring, int row = -1);
    UIElement* refreshCell(const ModelIndex& index, bool measuring, int row = -1);
    UIRow* acquireRowElement();
    UIElement* ensureRowElement(int row);
    void setRowStyle(UIRow* element, int row, bool odd);
    vec2f measureRow(int modelRow, const ModelIndex& parent, int row = -1);
    vec2f measureCell(int modelRow, int modelColumn, const ModelIndex& parent);
    float measureIndex(const ModelIndex& index, int row);
    vec2f sizeHint(const ModelIndex& index);
    ViewFactoryRequest cellRequest(const ModelIndex& index, int kind, UIElement* owner, int row);
    void releaseCell(CellEntry& cell);
    void releaseRow(RowEntry& row);
    void detachCells(UIElement* rowElement);
    CellEntry* cellAt(const ModelIndex& index, int& row);

    // Visible range, drawing and scrolling
    void applyScroll();
    void updateVisibleRange();
    bool rowCoversY(int row, float y);
    void fetchMoreFor(int row);
    void releaseRows(int first, int end);
    void updateFades();
    void layoutHeaderCells();
    void drawRowSeparator(renderer::Canvas& canvas, int row);
    void drawRowBackground(renderer::Canvas& canvas, int row, BackgroundKind kind);
    float inset(float margin, bool fromRight);
    renderer::canvas::Brush rowBackgroundBrush(const ModelIndex& index, BackgroundKind kind,
                                               const UIRow* row);
    const renderer::Sprite* rowBackgroundImage(const ModelIndex& index, BackgroundKind kind,
                                               const UIRow* row);
    void setFade(int side, std::string_view value);
    static float snapped(float value);

    // Header
    void releaseHeaderCells();
    void updateHeaderHover(vec2f position, int kind);
    void clearHeaderHover();
    bool onHeaderClicked(int column);

    // Input and animations
    void setCellHover(const ModelIndex& index, bool on);
    void queueAppearance(const ModelIndex& index);
    void startPendingAppearance();
    void advanceItemAnimations();
    void keepLive(bool on);
    bool forwardToElement(UIElement* element, vec2f position, int kind);
    // Drags the content once a pressed pointer has moved past a few units along a scrolling axis; true while
    // it drags (the event goes to no cell then).
    bool followDrag(vec2f position, int kind);

    std::vector<connection> m_connections;
    ModelIndexPersistent m_root;
    HeaderRow m_header;
    std::vector<RowEntry> m_rows;
    std::vector<ItemAnimation> m_animations;
    std::int32_t m_topLevelRowCount = 0;
    std::int32_t m_firstVisibleRow = -1;
    std::int32_t m_endVisibleRow = -1;
    std::int32_t m_firstVisibleColumn = -1;
    std::int32_t m_endVisibleColumn = -1;
    std::int32_t m_measuredRowCount = -1;
    std::int32_t m_measureBatch = 100;
    std::int32_t m_visibleRangeThreshold = 10;
    std::int32_t m_rebindFirst = -1;
    std::int32_t m_rebindEnd = -1;
    ModelIndexPersistent m_hovered;
    ModelIndexPersistent m_pressed;
    std::vector<ModelIndexPersistent> m_expandedSet;
    std::vector<ModelIndexPersistent> m_pendingAppearance;
    std::int32_t m_measuring = Simplified;
    std::int32_t m_contentWidth = 0;
    float m_contentHeight = 0.0f;
    renderer::canvas::RectF m_viewport;
    renderer::canvas::RectF m_previousViewport;
    std::int32_t m_defaultRowHeight = 0;
    std::unique_ptr<ViewHeader> m_viewHeader;
    renderer::canvas::Pen m_rowSeparator;
    std::int32_t m_rowSeparatorWidth = 0;
    renderer::canvas::Pen m_columnSeparator;
    std::int32_t m_columnSpacing = 0;
    float m_separatorMargin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Background m_backgrounds[3];
    bool m_selectionModeRow = false;
    bool m_hoverModeRow = false;
    std::vector<std::unique_ptr<UIRow>> m_rowElements;
    std::vector<UIRow*> m_rowPool;
    std::vector<UIElement*> m_childrenList;
    ElementRef m_fades[4];
    std::int32_t m_fadeSizes[4] = {0, 0, 0, 0};
    std::shared_ptr<ViewFactoryDefaultHeader> m_defaultHeaderFactory;
    std::shared_ptr<ModelHeader> m_headerModel;
    vec2f m_lastPointer{-1.0f, -1.0f};
    vec2f m_dragAnchor;
    bool m_dragArmed = false;
    vec2f m_origin;
    bool m_rowsRebuild = false;
    bool m_animated = true;
    bool m_live = false;
    ElementRef m_editor;
    ModelIndexPersistent m_editorIndex;
    std::vector<connection> m_editorConnections;
};

// The element of one shown row and of the header row: its cells are its children; it draws them clipped
// by the pinned areas and, when the tree's column separator draws, the column lines.
class ViewItemsTree::UIRow : public UIElement {
public:
    explicit UIRow(ViewItemsTree* tree = nullptr)
        : m_tree(tree) {}
    enum Override : int {
        SeparatorMargin = 0,
        Separator,
        ExpandedColor,
        ExpandedImage,
        SelectionColor,
        SelectionImage,
        HoverColor,
        HoverImage,
        OverrideCount,
    };
    static AttributeRegistry& attributeTable();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void draw(renderer::Canvas& canvas, bool noSnap) override;
    void drawOverlay(renderer::Canvas& canvas) override;

    ViewItemsTree* tree() const { return m_tree; }
    const ModelIndex& index() const { return m_index; }
    void setIndex(const ModelIndex& index) { m_index = index; }
    bool isHeader() const { return m_header; }
    void setHeader(bool header) { m_header = header; }

    float m_separatorMargin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    renderer::canvas::Pen m_separator;
    renderer::canvas::Brush m_brushes[3];
    const renderer::Sprite* m_images[3] = {nullptr, nullptr, nullptr};
    bool m_overrides[OverrideCount] = {};

private:
    ViewItemsTree* m_tree;
    ModelIndex m_index;
    bool m_header = false;
};

} // namespace F2
