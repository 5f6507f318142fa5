// The tree view's structure: construction, markup attributes, model binding and the model's signals,
// expansion and the queries over the shown rows.
#include "engine/ui/treeview/ViewItemsTree.h"

#include "engine/base/Logger.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/itemviews/ViewFactoryDefault.h"
#include "engine/ui/itemviews/ViewScroller.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/treeview/ModelHeader.h"
#include "engine/ui/treeview/ViewFactoryDefaultHeader.h"
#include "engine/ui/treeview/ViewFactoryTreeCell.h"
#include "engine/ui/widgets/LayoutKeywords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace F2 {

namespace {

bool g_uiAnimations = true;

ViewItemsTree* treeOf(UIElement* element) {
    return static_cast<ViewItemsTree*>(element);
}

// "true", "ON" or "1"; "!x" negates x.
bool booleanText(std::string_view text) {
    if (text.size() >= 2 && text.front() == '!')
        return !booleanText(text.substr(1));
    return text == "true" || text == "ON" || text == "1";
}

std::string marginText(const float (&m)[4]) {
    return formatMargins(m[0], m[1], m[2], m[3]);
}

void setMargin(float (&m)[4], std::string_view text) {
    const MarginList parsed = parseMargins(text);
    m[0] = parsed.left;
    m[1] = parsed.top;
    m[2] = parsed.right;
    m[3] = parsed.bottom;
}

// A pen text into the pen; a text that does not parse leaves it unchanged (false).
bool readPen(std::string_view text, renderer::canvas::Pen& pen) {
    const auto parsed = renderer::canvas::Pen::fromCss(text.data(), text.size());
    if (parsed)
        pen = *parsed;
    return parsed.has_value();
}

renderer::canvas::Brush colourBrush(std::string_view text) {
    bool recognised = false;
    Color color = parseColorString(text, &recognised);
    if (!recognised)
        color = parseColorString("#" + std::string(text));
    return renderer::canvas::Brush::solid(color.packed());
}

const renderer::Sprite* imageNamed(std::string_view name) {
    if (name.empty())
        return nullptr;
    renderer::AtlasManager* atlas = renderer::AtlasManager::current();
    return atlas ? atlas->getImage(std::string(name)) : nullptr;
}

using Kind = ViewItemsTree::BackgroundKind;

// The three row states' attributes, for the tree and for its rows: prefix, kind and override flags.
struct StateNames {
    const char* image;
    const char* colour;
    const char* margin;
    Kind kind;
    int colourFlag;
    int imageFlag;
};
constexpr StateNames kStates[] = {
    {"expandedBackground", "expandedBackgroundColor", "expandedMargin", ViewItemsTree::ExpandedBackground,
     ViewItemsTree::UIRow::ExpandedColor, ViewItemsTree::UIRow::ExpandedImage},
    {"selectionBackground", "selectionBackgroundColor", "selectionMargin", ViewItemsTree::SelectionBackground,
     ViewItemsTree::UIRow::SelectionColor, ViewItemsTree::UIRow::SelectionImage},
    {"hoverBackground", "hoverBackgroundColor", "hoverMargin", ViewItemsTree::HoverBackground,
     ViewItemsTree::UIRow::HoverColor, ViewItemsTree::UIRow::HoverImage},
};

} // namespace

// The attribute setters reach the tree's private fields through this friend.
struct TreeAttributes {
    static void registerTree(AttributeRegistry& t);
    static void registerRow(AttributeRegistry& t);
    template <int Kind> static bool setImage(UIElement* e, std::string_view v) {
        treeOf(e)->m_backgrounds[Kind].image = imageNamed(v);
        return true;
    }
    template <int Kind> static bool setColour(UIElement* e, std::string_view v) {
        treeOf(e)->m_backgrounds[Kind].brush = colourBrush(v);
        return true;
    }
    template <int Kind> static bool setStateMargin(UIElement* e, std::string_view v) {
        setMargin(treeOf(e)->m_backgrounds[Kind].margin, v);
        return true;
    }
    template <int Side> static bool setFade(UIElement* e, std::string_view v) {
        treeOf(e)->setFade(Side, v);
        return true;
    }
    template <int Kind> static std::string stateMargin(UIElement* e) {
        return marginText(treeOf(e)->m_backgrounds[Kind].margin);
    }
    // A row's own colour or image of a state, which marks it as overriding the tree's.
    template <int Kind> static bool setRowColour(UIElement* e, std::string_view v) {
        auto* row = static_cast<ViewItemsTree::UIRow*>(e);
        row->m_brushes[Kind] = colourBrush(v);
        row->m_overrides[kStates[Kind].colourFlag] = true;
        return true;
    }
    template <int Kind> static bool setRowImage(UIElement* e, std::string_view v) {
        auto* row = static_cast<ViewItemsTree::UIRow*>(e);
        row->m_images[Kind] = imageNamed(v);
        row->m_overrides[kStates[Kind].imageFlag] = true;
        return true;
    }
};

void TreeAttributes::registerTree(AttributeRegistry& t) {
    t.registerAttribute(
        "defaultRowHeight",
        [](UIElement* e, std::string_view v) {
            treeOf(e)->m_defaultRowHeight =
                static_cast<std::int32_t>(std::strtol(std::string(v).c_str(), nullptr, 10));
            treeOf(e)->m_measuredRowCount = -1;
            return true;
        },
        [](UIElement* e) { return std::to_string(treeOf(e)->m_defaultRowHeight); });
    t.registerAttribute(
        "measuring",
        [](UIElement* e, std::string_view v) {
            treeOf(e)->setMeasuring(v == "accurate" ? ViewItemsTree::Accurate : ViewItemsTree::Simplified);
            return true;
        },
        [](UIElement* e) {
            return std::string(treeOf(e)->m_measuring == ViewItemsTree::Accurate ? "accurate" : "simplified");
        });
    t.registerAttribute(
        "rowSeparator",
        [](UIElement* e, std::string_view v) {
            ViewItemsTree* tree = treeOf(e);
            if (!readPen(v, tree->m_rowSeparator))
                return false;
            const renderer::canvas::Pen& pen = tree->m_rowSeparator;
            const auto width = pen.style != 0 ? static_cast<std::int32_t>(pen.width) : 0;
            if (width != tree->m_rowSeparatorWidth) {
                tree->m_rowSeparatorWidth = width;
                tree->m_measuredRowCount = -1;
            }
            return true;
        },
        nullptr);
    t.registerAttribute(
        "columnSeparator",
        [](UIElement* e, std::string_view v) { return readPen(v, treeOf(e)->m_columnSeparator); }, nullptr);
    t.registerAttribute(
        "separatorMargin",
        [](UIElement* e, std::string_view v) {
            setMargin(treeOf(e)->m_separatorMargin, v);
            return true;
        },
        [](UIElement* e) { return marginText(treeOf(e)->m_separatorMargin); });
    // The three row states differ only in the field they write.
    static constexpr AttributeSetter images[] = {&setImage<0>, &setImage<1>, &setImage<2>};
    static constexpr AttributeSetter colours[] = {&setColour<0>, &setColour<1>, &setColour<2>};
    static constexpr AttributeSetter margins[] = {&setStateMargin<0>, &setStateMargin<1>, &setStateMargin<2>};
    static constexpr AttributeGetter marginGetters[] = {&stateMargin<0>, &stateMargin<1>, &stateMargin<2>};
    for (const StateNames& state : kStates) {
        t.registerAttribute(state.image, images[state.kind], nullptr);
        t.registerAttribute(state.colour, colours[state.kind], nullptr);
        t.registerAttribute(state.margin, margins[state.kind], marginGetters[state.kind]);
    }
    t.registerAttribute(
        "selectionMode",
        [](UIElement* e, std::string_view v) {
            treeOf(e)->m_selectionModeRow = v == "row";
            return true;
        },
        [](UIElement* e) { return std::string(treeOf(e)->m_selectionModeRow ? "row" : "cell"); });
    t.registerAttribute(
        "hoverMode",
        [](UIElement* e, std::string_view v) {
            ViewItemsTree* tree = treeOf(e);
            const bool row = v == "row";
            if (row == tree->m_hoverModeRow)
                return true;
            const ModelIndex hovered = tree->m_hovered.index();
            tree->setCellHover(hovered, false);
            tree->m_hoverModeRow = row;
            tree->setCellHover(hovered, true);
            return true;
        },
        [](UIElement* e) { return std::string(treeOf(e)->m_hoverModeRow ? "row" : "cell"); });
    const std::pair<const char*, int> fades[] = {{"topFade", 0},     {"top_fade", 0}, {"bottomFade", 1},
                                                 {"bottom_fade", 1}, {"leftFade", 2}, {"rightFade", 3}};
    for (const auto& [name, side] : fades) {
        static constexpr AttributeSetter setters[] = {&setFade<0>, &setFade<1>, &setFade<2>, &setFade<3>};
        t.registerAttribute(name, setters[side], nullptr);
    }
    t.registerAttribute(
        "headerHeight",
        [](UIElement* e, std::string_view v) {
            treeOf(e)->m_viewHeader->setHeaderHeight(
                static_cast<int>(std::strtol(std::string(v).c_str(), nullptr, 10)));
            return true;
        },
        [](UIElement* e) { return std::to_string(treeOf(e)->m_viewHeader->headerHeight()); });
    t.registerAttribute(
        "sortingEnabled",
        [](UIElement* e, std::string_view v) {
            treeOf(e)->m_viewHeader->setSortingEnabled(booleanText(v));
            return true;
        },
        [](UIElement* e) {
            return std::string(treeOf(e)->m_viewHeader->isSortingEnabled() ? "true" : "false");
        });
    t.registerAttribute(
        "animated",
        [](UIElement* e, std::string_view v) {
            treeOf(e)->m_animated = booleanText(v);
            return true;
        },
        [](UIElement* e) { return std::string(treeOf(e)->m_animated ? "true" : "false"); });
}

void TreeAttributes::registerRow(AttributeRegistry& t) {
    using Row = ViewItemsTree::UIRow;
    t.registerAttribute(
        "separatorMargin",
        [](UIElement* e, std::string_view v) {
            auto* row = static_cast<Row*>(e);
            setMargin(row->m_separatorMargin, v);
            row->m_overrides[Row::SeparatorMargin] = true;
            return true;
        },
        [](UIElement* e) { return marginText(static_cast<Row*>(e)->m_separatorMargin); });
    t.registerAttribute(
        "rowSeparator",
        [](UIElement* e, std::string_view v) {
            auto* row = static_cast<Row*>(e);
            if (!readPen(v, row->m_separator))
                return false;
            row->m_overrides[Row::Separator] = true;
            return true;
        },
        nullptr);
    static constexpr AttributeSetter colours[] = {&setRowColour<0>, &setRowColour<1>, &setRowColour<2>};
    static constexpr AttributeSetter images[] = {&setRowImage<0>, &setRowImage<1>, &setRowImage<2>};
    for (const StateNames& state : kStates) {
        t.registerAttribute(state.colour, colours[state.kind], nullptr);
        t.registerAttribute(state.image, images[state.kind], nullptr);
    }
}

// --- Class registration ----------------------------------------------------------------------------------

void ViewItemsTree::registerClass() {
    static const bool done = [] {
        ElementClassInfo& tree = registerElementClass<ViewItemsTree>("ViewItemsTree");
        tree.base = &elementClassInfo<UIElement>();
        tree.attributes = &attributeTable();
        UIBuilder::registerElement("ViewItemsTree",
                                   [] { return static_cast<UIElement*>(new ViewItemsTree()); });
        ElementClassInfo& row = registerElementClass<UIRow>("view_tree_row");
        row.base = &elementClassInfo<UIElement>();
        row.attributes = &UIRow::attributeTable();
        UIBuilder::registerElement("view_tree_row", [] { return static_cast<UIElement*>(new UIRow()); });
        return true;
    }();
    (void)done;
}

namespace {

// A class table whose unknown names go to its base class's table; made once, kept until exit.
AttributeRegistry* tableOver(void (*fill)(AttributeRegistry&), AttributeRegistry::FallbackSetter setter,
                             AttributeRegistry::FallbackGetter getter) {
    auto* created = new AttributeRegistry();
    created->fallbackSetter = setter;
    created->fallbackGetter = getter;
    fill(*created);
    return created;
}

} // namespace

AttributeRegistry& ViewItemsTree::attributeTable() {
    static AttributeRegistry* table = tableOver(
        &TreeAttributes::registerTree, &ViewBase::setAttributeFallback, &ViewBase::getAttributeFallback);
    return *table;
}

AttributeRegistry& ViewItemsTree::UIRow::attributeTable() {
    static AttributeRegistry* table = tableOver(
        &TreeAttributes::registerRow, &AttributeRegistry::setOnElement, &AttributeRegistry::getFromElement);
    return *table;
}

void ViewItemsTree::setUIAnimationsEnabled(bool on) {
    g_uiAnimations = on;
}

bool ViewItemsTree::uiAnimationsEnabled() {
    return g_uiAnimations;
}

bool ViewItemsTree::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string ViewItemsTree::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<ViewItemsTree*>(this));
}

bool ViewItemsTree::UIRow::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string ViewItemsTree::UIRow::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIRow*>(this));
}

// --- Construction ----------------------------------------------------------------------------------------

ViewItemsTree::ViewItemsTree()
    : m_viewHeader(new ViewHeader(static_cast<ViewHeader::Owner&>(*this), ModelIndex()))
    , m_defaultHeaderFactory(std::make_shared<ViewFactoryDefaultHeader>()) {
    registerClass();
    setDefaultFactory(std::make_shared<ViewFactoryTreeCell>());
    m_scroller = new ViewScroller(this);
    m_scroller->setMode(ViewScroller::None);
    // Rows are not in the child list, so the tree sees every press, move and release itself.
    followOwnDrags();
    m_connections.push_back(m_viewHeader->layoutChanged.connect([this] { onColumnsChanged(); }));
    struct FadeSetup {
        SizeMode width;
        SizeMode height;
        bool vertical;
        Alignment alignment;
    };
    const FadeSetup fades[] = {{SizeFill, SizeFixed, true, AlignTop},
                               {SizeFill, SizeFixed, true, AlignBottom},
                               {SizeFixed, SizeFill, false, AlignFixed},
                               {SizeFixed, SizeFill, false, AlignFixed}};
    for (int side = 0; side < 4; ++side) {
        auto* fade = new UIElement();
        fade->setBackgroundImage("black");
        fade->setShader("coloradd");
        fade->setWidthMode(fades[side].width);
        fade->setHeightMode(fades[side].height);
        if (fades[side].vertical)
            fade->setVerticalAlignment(fades[side].alignment);
        else
            fade->setHorizontalAlignment(fades[side].alignment);
        fade->setSize(0.0f, 0.0f);
        fade->hide();
        appendChild(fade);
        m_fades[side] = fade->ref();
    }
}

ViewItemsTree::~ViewItemsTree() {
    closeEditor(false);
    for (RowEntry& row : m_rows)
        releaseRow(row);
    m_rows.clear();
    releaseHeaderCells();
    for (const auto& element : m_rowElements) {
        element->setStyleStateFlag(StyleRecord::Hovered, false);
        element->setStyleStateFlag(StyleRecord::Selected, false);
        element->setStyleStateFlag(StyleRecord::Expanded, false);
        detachCells(element.get());
    }
    m_modelConnections.clear();
    m_connections.clear();
    m_headerModel.reset();
    delete m_scroller;
    m_scroller = nullptr;
}

// --- Model binding ---------------------------------------------------------------------------------------

void ViewItemsTree::setModel(std::shared_ptr<ModelBase> model) {
    if (model == ViewBase::model())
        return;
    m_connections.clear();
    m_connections.push_back(m_viewHeader->layoutChanged.connect([this] { onColumnsChanged(); }));
    m_modelConnections.clear();
    closeEditor(false);
    ViewBase::setModel(model);
    m_root = ModelIndex();
    m_rowsRebuild = true;
    if (ModelSelection* bound = selection()) {
        bound->setFollowChanges(true);
        // Selected cells and rows carry the selected style state: the shown rows take it at the next frame.
        const auto rebind = [this](const ModelIndex&, const ModelIndex&) { rebindVisibleRows(); };
        m_modelConnections.push_back(bound->selected.connect(rebind));
        m_modelConnections.push_back(bound->unselected.connect(rebind));
    }
    m_viewHeader->setRoot(ModelIndex());
    resetItems();
    releaseHeaderCells();
    m_headerModel.reset();
    if (!model)
        return;
    m_modelConnections.push_back(model->layoutChanged.connect(
        [this](const ModelBase::Parents& parents) { onLayoutChanged(parents); }));
    const auto rebuild = [this](const ModelIndex&, int, int) { m_rowsRebuild = true; };
    m_modelConnections.push_back(model->rowsInserted.connect(rebuild));
    m_modelConnections.push_back(model->rowsRemoved.connect(rebuild));
    m_modelConnections.push_back(model->rowsMoved.connect(
        [this](const ModelIndex&, int, int, const ModelIndex&, int) { m_rowsRebuild = true; }));
    m_modelConnections.push_back(
        model->rowsAboutToBeRemoved.connect([this](const ModelIndex& parent, int first, int last) {
            onRowsAboutToBeRemoved(parent, first, last);
        }));
    m_modelConnections.push_back(model->modelReset.connect([this] { resetItems(); }));
    m_modelConnections.push_back(
        model->dataChanged.connect([this](const ModelIndex& topLeft, const ModelIndex& bottomRight) {
            onDataChanged(topLeft, bottomRight);
        }));
    // Column changes re-read the columns; the header row follows the view header's layout.
    const auto columns = [this](const ModelIndex& parent, int, int) {
        if (!parent.isValid())
            m_viewHeader->setRoot(m_root.index());
        m_rowsRebuild = true;
    };
    m_modelConnections.push_back(model->columnsInserted.connect(columns));
    m_modelConnections.push_back(model->columnsRemoved.connect(columns));
    m_headerModel = std::make_shared<ModelHeader>(model);
    m_modelConnections.push_back(m_headerModel->sortRequested.connect(
        [this](int column, ModelBase::SortOrder order) { onSortRequested(column, order); }));
    rebuildHeader();
    m_modelConnections.push_back(m_headerModel->dataChanged.connect(
        [this](const ModelIndex&, const ModelIndex&) { rebuildHeader(); }));
    m_connections.push_back(m_viewHeader->layoutChanged.connect([this] { rebuildHeader(); }));
}

void ViewItemsTree::setSort(int column, ModelBase::SortOrder order) {
    if (m_viewHeader->isSortingEnabled() && m_headerModel)
        m_headerModel->setSort(column, order);
}

ModelIndex ViewItemsTree::rootIndex() const {
    return m_root.index();
}

ModelIndex ViewItemsTree::columnZero(const ModelIndex& index) {
    if (!index.isValid() || index.column() == 0)
        return index;
    return index.sibling(index.row(), 0);
}

bool ViewItemsTree::inExpandedSet(const ModelIndex& index) const {
    if (!index.isValid())
        return false;
    return std::any_of(m_expandedSet.begin(), m_expandedSet.end(),
                       [&](const ModelIndexPersistent& entry) { return entry == index; });
}

// --- Model signals ---------------------------------------------------------------------------------------

void ViewItemsTree::onRowsAboutToBeRemoved(const ModelIndex& parent, int first, int last) {
    for (int r = first; r <= last; ++r) {
        const ModelIndex index = model()->index(r, 0, parent);
        if (persistentListRemove(m_expandedSet, index))
            collapsed.emit(index);
    }
}

// Every layout change rebuilds: the rows keep plain indexes, and a layout change may re-make every index of
// the model (a sorting proxy drops all its mappings), not only those under the parents it names.
void ViewItemsTree::onLayoutChanged(const ModelBase::Parents&) {
    m_rowsRebuild = true;
}

void ViewItemsTree::onDataChanged(const ModelIndex& topLeft, const ModelIndex& bottomRight) {
    if (m_rowsRebuild)
        return;
    const int first = rowOf(topLeft);
    if (first == -1) {
        const ModelIndex parent = topLeft.parent();
        if (!parent.isValid() || inExpandedSet(columnZero(parent)))
            m_rowsRebuild = true;
        return;
    }
    const int end = rowOf(bottomRight) + 1;
    if (m_measuring == Simplified && m_measuredRowCount > first)
        m_measuredRowCount = first;
    if (m_firstVisibleRow < 0 || first > m_endVisibleRow || end < m_firstVisibleRow)
        return;
    if (m_rebindFirst == -1) {
        m_rebindFirst = first;
        m_rebindEnd = end;
    } else {
        m_rebindFirst = std::min(m_rebindFirst, first);
        m_rebindEnd = std::max(m_rebindEnd, end);
    }
}

void ViewItemsTree::onSortRequested(int column, ModelBase::SortOrder order) {
    // The header model has sorted the model already; sorting it again would only repeat the same order.
    sortChanged.emit(column, order);
}

void ViewItemsTree::onColumnsChanged() {
    m_rowsRebuild = true;
    m_columnSpacing = m_viewHeader->columnSpacing();
}

// --- Expansion -------------------------------------------------------------------------------------------

void ViewItemsTree::expand(const ModelIndex& index) {
    expandIndex(index, m_animated);
}

void ViewItemsTree::expandIndex(const ModelIndex& index, bool animate) {
    if (!index.isValid() || index.model() != model().get() || !hasChildren(index))
        return;
    const ModelIndex first = columnZero(index);
    persistentListInsertUnique(m_expandedSet, first);
    m_rowsRebuild = true;
    expanded.emit(first);
    if (g_uiAnimations && animate)
        queueAppearance(first);
}

void ViewItemsTree::collapse(const ModelIndex& index) {
    const ModelIndex first = columnZero(index);
    if (!persistentListRemove(m_expandedSet, first))
        return;
    m_rowsRebuild = true;
    collapsed.emit(index);
    const int row = rowOf(first);
    if (row >= 0 && row < static_cast<int>(m_animations.size())) {
        const int count = std::min(m_rows[static_cast<std::size_t>(row)].visibleDescendants,
                                   static_cast<int>(m_animations.size()) - row - 1);
        m_animations.erase(m_animations.begin() + row + 1, m_animations.begin() + row + 1 + count);
    }
    persistentListRemove(m_pendingAppearance, first);
}

bool ViewItemsTree::isExpanded(const ModelIndex& index) {
    return inExpandedSet(columnZero(index));
}

bool ViewItemsTree::hasChildren(const ModelIndex& index) const {
    if (!model() || !m_viewHeader->isColumnVisible(index.column()))
        return false;
    // Children hang under the row's column-0 cell, whatever column the index names.
    const ModelIndex first = columnZero(index);
    if (model()->rowCount(first) > 0)
        return true;
    return model()->canFetchMore(first);
}

// --- Queries ---------------------------------------------------------------------------------------------

int ViewItemsTree::rowOf(ModelIndex index) const {
    if (!index.isValid())
        return -1;
    index = columnZero(index);
    // The shown rows first: most questions are about them.
    const int count = static_cast<int>(m_rows.size());
    const int first = std::clamp(m_firstVisibleRow, 0, count);
    const int end = std::clamp(m_endVisibleRow, first, count);
    for (int r = first; r < end; ++r) {
        if (m_rows[static_cast<std::size_t>(r)].index == index)
            return r;
    }
    for (int r = 0; r < count; ++r) {
        if ((r < first || r >= end) && m_rows[static_cast<std::size_t>(r)].index == index)
            return r;
    }
    return -1;
}

ModelIndex ViewItemsTree::rowIndex(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return ModelIndex();
    const ModelIndex& index = m_rows[static_cast<std::size_t>(row)].index;
    return index.sibling(index.row(), column);
}

ModelIndex ViewItemsTree::indexAt(int row, int shownColumn) {
    return rowIndex(row, m_viewHeader->logicalColumn(shownColumn));
}

ItemRect ViewItemsTree::visualRect(const ModelIndex& index) {
    const renderer::canvas::RectF rect = cellRect(index);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

renderer::canvas::RectF ViewItemsTree::cellRect(const ModelIndex& index) {
    const renderer::canvas::RectF none;
    if (!index.isValid() || !m_viewHeader->isColumnVisible(index.column()))
        return none;
    const int row = rowOf(index);
    const int shown = m_viewHeader->visualColumn(index.column());
    if (row < 0 || shown < 0)
        return none;
    while (m_measuredRowCount <= row) {
        const int before = m_measuredRowCount;
        measureRows(std::max(m_measuredRowCount, 0), m_measureBatch);
        if (m_measuredRowCount <= before)
            return none;
    }
    const RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    const float left = m_viewHeader->columnX(shown);
    const auto top = static_cast<float>(entry.top);
    return {left, top, left + static_cast<float>(m_viewHeader->columnWidth(shown)),
            top + static_cast<float>(entry.height)};
}

std::vector<UIElement*> ViewItemsTree::visibleItems() const {
    std::vector<UIElement*> items;
    for (int r = std::max(m_firstVisibleRow, 0); r < m_endVisibleRow; ++r) {
        const RowEntry& row = m_rows[static_cast<std::size_t>(r)];
        for (int c = std::max(m_firstVisibleColumn, 0); c < m_endVisibleColumn; ++c) {
            if (c < static_cast<int>(row.cells.size()) && row.cells[static_cast<std::size_t>(c)].element)
                items.push_back(row.cells[static_cast<std::size_t>(c)].element);
        }
    }
    return items;
}

const std::vector<UIElement*>& ViewItemsTree::children() {
    m_childrenList.clear();
    if (m_header.element)
        m_childrenList.push_back(m_header.element);
    for (int r = 0; r < m_endVisibleRow && r < static_cast<int>(m_rows.size()); ++r) {
        if (UIRow* element = m_rows[static_cast<std::size_t>(r)].element)
            m_childrenList.push_back(element);
    }
    for (UIElement* child : childList())
        m_childrenList.push_back(child);
    return m_childrenList;
}

void ViewItemsTree::rebindVisibleRows() {
    m_rebindFirst = m_firstVisibleRow;
    m_rebindEnd = m_endVisibleRow;
}

void ViewItemsTree::styleApplied() {
    m_rowsRebuild = true;
    m_scroller->restyleBars();
}

void ViewItemsTree::writeJson(json::JsonStringBuilder& builder) {
    UIElement::writeJson(builder);
    // The base wrote the ordinary children; the shown rows follow under their own key.
    builder.beginArray("rows");
    for (UIElement* child : children()) {
        if (child->owner() != this)
            continue;
        builder.beginObject();
        child->writeJson(builder);
        builder.endObject();
    }
    builder.endArray();
    if (UIElement* editor = m_editor.get()) {
        builder.beginObject("editor");
        editor->writeJson(builder);
        builder.endObject();
    }
}

std::optional<float> ViewItemsTree::measureItemWidth(const ModelIndex& index, float width, float height) {
    if (!index.isValid())
        return std::nullopt;
    const std::shared_ptr<ViewFactoryBase> factory = factoryFor(index);
    ViewFactoryRequest request;
    request.kind = MeasureCell;
    request.index = index;
    request.cellSize = {width, height};
    UIElement* element = factory->createElement(request);
    if (!element)
        return std::nullopt;
    element->setSize(width, height);
    const float measured = element->getWidth();
    factory->releaseElement(element);
    return measured;
}

} // namespace F2
