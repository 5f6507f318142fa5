#include "engine/ui/itemviews/ViewComboBox.h"

#include "engine/base/Logger.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/MVScreen.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/itemviews/ComboBoxFactories.h"
#include "engine/ui/itemviews/ComboBoxList.h"
#include "engine/ui/itemviews/DestroyTree.h"
#include "engine/ui/itemviews/ViewFrame.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/models/ModelSortFilterProxy.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fmt/format.h>
#include <string>
#include <unordered_map>

namespace F2 {

namespace {

using Direction = ViewComboBox::DropDirection;
using renderer::canvas::RectF;

constexpr float kListMargin = 4.0f;
// Keys of the hooks a combo box leaves on the lists holder and on its list.
constexpr std::int32_t kHolderPressKey = 1777;
constexpr std::int32_t kListFrameKey = 1778;
constexpr std::int32_t kListLostKey = 1779;

constexpr std::array<const char*, 8> kDirectionNames = {"upright",  "rightup",  "rightdown", "downright",
                                                        "downleft", "leftdown", "leftup",    "upleft"};
constexpr std::array<const char*, 3> kScrollOffsetNames = {"begin", "middle", "end"};
constexpr std::array<const char*, 4> kWidthTypeNames = {"auto", "layout", "fixed", "fill"};

const bool g_registered = (ViewComboBox::registerClass(), true);

std::unordered_map<const combobox::List*, ElementRef>& ownerMap() {
    static auto* map = new std::unordered_map<const combobox::List*, ElementRef>();
    return *map;
}

bool unusable(const RectF& rect) {
    return rect.isEmpty() || (rect.width() == 0.0f && rect.height() == 0.0f);
}

// The element and every element it hangs from (parent, else owner) are visible.
bool visibleInTree(const UIElement* element) {
    for (; element; element = element->container())
        if (!element->isVisible())
            return false;
    return true;
}

bool hangsFrom(const UIElement* element, const UIElement* ancestor) {
    for (; element; element = element->container())
        if (element == ancestor)
            return true;
    return false;
}

template <std::size_t N> int nameIndex(const std::array<const char*, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i])
            return static_cast<int>(i);
    return -1;
}

// The index of a name, or -1 with an error line naming what was unknown.
template <std::size_t N>
int knownName(const std::array<const char*, N>& names, std::string_view text, std::string_view what) {
    const int found = nameIndex(names, text);
    if (found < 0)
        logger().error("Unknown {}: {}", what, text);
    return found;
}

// The position of a direction with the list beside the owner, and the same with the list slid along the
// owner's edge to stay on the screen.
vec2f directionPosition(Direction direction, const RectF& r, vec2f size, vec2f screen, bool clamped) {
    const float w = size.x;
    const float h = size.y;
    switch (direction) {
    case ViewComboBox::UpRight:
        return {clamped ? std::min(r.left, screen.x - w) : r.left, r.top - h};
    case ViewComboBox::RightUp:
        return {r.right, clamped ? std::max(r.bottom - h, 0.0f) : r.bottom - h};
    case ViewComboBox::RightDown:
        return {r.right, clamped ? std::min(r.top, screen.y - h) : r.top};
    case ViewComboBox::DownRight:
        return {clamped ? std::min(r.left, screen.x - w) : r.left, r.bottom};
    case ViewComboBox::DownLeft:
        return {clamped ? std::max(r.right - w, 0.0f) : r.right - w, r.bottom};
    case ViewComboBox::LeftDown:
        return {r.left - w, clamped ? std::min(r.top, screen.y - h) : r.top};
    case ViewComboBox::LeftUp:
        return {r.left - w, clamped ? std::max(r.bottom - h, 0.0f) : r.bottom - h};
    case ViewComboBox::UpLeft:
        return {clamped ? std::max(r.right - w, 0.0f) : r.right - w, r.top - h};
    }
    logger().error("Unhandled ViewComboBox list direction!");
    return {0.0f, 0.0f};
}

bool fits(vec2f position, vec2f size, vec2f screen) {
    return position.x >= 0.0f && position.y >= 0.0f && position.x + size.x <= screen.x &&
           position.y + size.y <= screen.y;
}

std::vector<Direction> fallbackOrder(Direction direction) {
    using V = ViewComboBox;
    switch (direction) {
    case V::UpRight:
    case V::UpLeft:
        return {V::UpRight, V::UpLeft, V::DownRight, V::DownLeft};
    case V::RightUp:
    case V::RightDown:
        return {V::RightDown, V::RightUp, V::LeftDown, V::LeftUp};
    case V::DownRight:
    case V::DownLeft:
        return {V::DownRight, V::DownLeft, V::UpRight, V::UpLeft};
    default:
        return {V::LeftDown, V::LeftUp, V::RightDown, V::RightUp};
    }
}

void replaceClasses(UIElement* element, std::string_view name, bool clearFirst) {
    if (!element)
        return;
    if (clearFirst)
        element->clearStyleClasses();
    element->addStyleClass(name);
    ThemeManager::instance()->applyStyle(element);
}

// The attribute table serves only combo boxes.
ViewComboBox* comboOf(UIElement* element) {
    return static_cast<ViewComboBox*>(element);
}

std::string flagText(bool on) {
    return on ? "true" : "false";
}

} // namespace

// --- Placement ---------------------------------------------------------------------------------------------

const char* ViewComboBox::directionName(DropDirection direction) {
    const int value = static_cast<int>(direction);
    return value >= 0 && value < 8 ? kDirectionNames[static_cast<std::size_t>(value)] : "none";
}

ViewComboBox::Placement ViewComboBox::placeList(const RectF& owner, vec2f size, vec2f screen,
                                                DropDirection direction,
                                                const std::vector<DropDirection>& order) {
    vec2f position = directionPosition(direction, owner, size, screen, false);
    if (fits(position, size, screen))
        return {position, size, direction};
    const std::vector<DropDirection> tried = order.empty() ? fallbackOrder(direction) : order;
    for (DropDirection next : tried) {
        position = directionPosition(next, owner, size, screen, false);
        if (fits(position, size, screen))
            return {position, size, next};
    }
    for (int value = 0; value < 8; ++value) {
        const auto next = static_cast<DropDirection>(value);
        position = directionPosition(next, owner, size, screen, true);
        if (fits(position, size, screen))
            return {position, size, next};
    }
    // Fits nowhere: centred on the screen and cut to it.
    const vec2f cut{std::min(screen.x, size.x), std::min(screen.y, size.y)};
    return {{(screen.x - size.x) / 2.0f, (screen.y - size.y) / 2.0f},
            cut,
            tried.empty() ? direction : tried.back()};
}

// --- Construction ------------------------------------------------------------------------------------------

ViewComboBox::ViewComboBox()
    : m_listAnimation(ViewItemsList::uiAnimationsEnabled())
    , m_header(new ViewFrame())
    , m_separatorHolder(new UIElement())
    , m_expand(new UIElement())
    , m_ownModel(std::make_shared<ModelItemsList>()) {
    registerTrackedDrawing<ViewComboBox>();
    m_header->setDefaultFactory(std::make_shared<combobox::HeaderDefaultFactory>());
    m_header->setVisible(true);
    m_header->setEnabled(true);
    m_header->setWidthMode(SizeFill);
    m_header->setHeightMode(SizeFill);
    m_header->addStyleClass("comboboxDefaultHeader");
    m_header->setTrackGeometry(true);
    m_placeholderFrame = static_cast<ViewFrame*>(m_header->clone());
    m_placeholderFrame->setDefaultFactory(m_header->defaultFactory());
    m_placeholderFrame->setNameString("vcbPlaceholder");
    m_placeholderFrame->setVisible(false);
    m_expand->addStyleClass("comboboxDefaultExpand");
    m_separatorHolder->setWidthMode(SizeFixed);
    m_separatorHolder->setHeightMode(SizeAuto);
    auto* separator = new UIElement();
    separator->addStyleClass("comboboxDefaultListSeparator");
    m_separatorHolder->appendChild(separator);
    ThemeManager::instance()->applyStyle(m_separatorHolder);
    makeList();
    appendChild(m_header);
    appendChild(m_placeholderFrame);
    appendChild(m_expand);
}

ViewComboBox::~ViewComboBox() {
    ownerMap().erase(m_list);
    m_itemClicked.reset();
    m_proxyConnections.clear();
    m_modelConnections.clear();
    // The list stands outside the combo box's subtree; one already queued by its holder's deletion is left
    // to the queue. Both go with their children at once: the deleter may not run again.
    if (UIElement* list = m_listRef.get()) {
        list->destroyHandlers().remove(kListLostKey);
        if (!list->dead())
            destroyTree(list);
    }
    m_list = nullptr;
    destroyTree(m_separatorHolder);
}

// The list lives in a holder of the tree, which may be destroyed before the combo box: a combo box that
// stays then makes a new list like the old one.
void ViewComboBox::makeList() {
    m_list = new combobox::List();
    m_listRef = m_list->ref();
    m_list->setVisible(false);
    ownerMap()[m_list] = ref();
    ViewItemsList* view = listView();
    if (m_listFactory)
        view->setDefaultFactory(m_listFactory);
    for (const auto& [row, factory] : m_listRowFactories)
        view->setRowFactory(row, factory);
    view->setMeasuring(m_listMeasuring);
    view->setSeparator(1, m_separatorHolder);
    if (!m_listClass.empty())
        replaceClasses(view, m_listClass, true);
    if (!m_listBgClass.empty())
        replaceClasses(m_list, m_listBgClass, true);
    m_list->setSearchBoxTemplate(m_searchBoxTemplate);
    m_itemClicked = view->itemClicked.connect([this](const ModelIndex& index) {
        const ModelIndex source =
            m_proxy && index.model() == m_proxy.get() ? m_proxy->mapToSource(index) : index;
        setCurrentIndex(source, true);
        itemActivated(source);
    });
    const std::shared_ptr<ModelBase> shown = m_proxy ? std::shared_ptr<ModelBase>(m_proxy) : m_model;
    if (shown) {
        view->setModel(shown);
        if (ModelSelection* selection = view->selection())
            selection->setFollowChanges(true);
        selectCurrent();
    }
    const ElementRef self = ref();
    m_list->destroyHandlers().assign(kListLostKey, [self](UIElement* list) {
        auto* combo = static_cast<ViewComboBox*>(self.get());
        if (!combo || combo->dead() || combo->m_list != list)
            return true;
        ownerMap().erase(combo->m_list);
        const bool wasOpen = combo->m_open;
        combo->makeList();
        if (wasOpen)
            combo->markClosed();
        return true;
    });
}

void ViewComboBox::registerClass() {
    static const bool done =
        (registerControlClass<ViewComboBox>("ViewComboBox", attributeTable(), false), true);
    (void)done;
    (void)g_registered;
}

ViewItemsList* ViewComboBox::listView() const {
    return m_list ? m_list->view() : nullptr;
}

// --- Models ------------------------------------------------------------------------------------------------

void ViewComboBox::setModel(std::shared_ptr<ModelBase> model) {
    if (model == m_model)
        return;
    m_proxyConnections.clear();
    m_proxy.reset();
    m_model = std::move(model);
    m_current = ModelIndexPersistent();
    m_hasCurrent = false;
    m_header->setModel(m_model);
    listView()->setModel(m_model);
    if (ModelSelection* selection = listView()->selection())
        selection->setFollowChanges(true);
    connectModel();
    modelChanged(m_model.get());
    if (m_model)
        setCurrentIndex(m_model->index(0, 0), true);
    else
        closeList();
}

void ViewComboBox::connectModel() {
    m_modelConnections.clear();
    if (!m_model)
        return;
    ModelBase& model = *m_model;
    auto rows = [this](const ModelIndex&, int, int) { followCurrent(); };
    auto& c = m_modelConnections;
    c.push_back(model.rowsInserted.connect(rows));
    c.push_back(model.rowsRemoved.connect(rows));
    c.push_back(model.rowsMoved.connect(
        [this](const ModelIndex&, int, int, const ModelIndex&, int) { followCurrent(); }));
    c.push_back(model.layoutChanged.connect([this](const ModelBase::Parents&) { followCurrent(); }));
    c.push_back(model.modelReset.connect([this] { followCurrent(); }));
}

// The header shows a cell, not an item: when the current item moved, point it at the item's new row; when
// the item went away, row 0 becomes current (none while a placeholder stands for "nothing chosen").
void ViewComboBox::followCurrent() {
    const ModelIndex now = m_current.index();
    if (now.isValid()) {
        if (now.row() != m_header->row() || now.column() != m_header->column())
            m_header->setCurrentIndex(now);
        return;
    }
    if (!m_hasCurrent)
        return;
    const bool pickFirst = placeholder().empty() && m_model && m_model->rowCount() > 0;
    setCurrentIndex(pickFirst ? m_model->index(0, 0) : ModelIndex(), false);
}

void ViewComboBox::setFilterModel(std::shared_ptr<ModelSortFilterProxy> proxy) {
    if (!m_model) {
        logger().error("Data model is empty");
        return;
    }
    if (!proxy) {
        if (!m_proxy)
            return;
        listView()->setModel(m_model);
        if (ModelSelection* selection = listView()->selection())
            selection->setFollowChanges(true);
        m_proxyConnections.clear();
        m_proxy.reset();
        selectCurrent();
        return;
    }
    if (proxy->sourceModel() != m_model.get()) {
        logger().error("Data model does not match filter model");
        return;
    }
    m_proxy = std::move(proxy);
    listView()->setModel(m_proxy);
    if (ModelSelection* selection = listView()->selection())
        selection->setFollowChanges(true);
    connectProxy();
    selectCurrent();
}

void ViewComboBox::connectProxy() {
    m_proxyConnections.clear();
    auto reselect = [this] {
        if (mapToList(currentIndex()).isValid())
            selectCurrent();
    };
    auto& c = m_proxyConnections;
    c.push_back(m_proxy->rowsInserted.connect([reselect](const ModelIndex&, int, int) { reselect(); }));
    c.push_back(m_proxy->rowsRemoved.connect([reselect](const ModelIndex&, int, int) { reselect(); }));
    c.push_back(m_proxy->layoutChanged.connect([reselect](const ModelBase::Parents&) { reselect(); }));
}

ModelBase* ViewComboBox::listModel(bool bindOwn) {
    if (bindOwn && !m_model)
        setModel(m_ownModel);
    return m_model.get();
}

ModelBase* ViewComboBox::listSourceModel() const {
    return m_proxy ? static_cast<ModelBase*>(m_proxy.get()) : m_model.get();
}

ModelIndex ViewComboBox::mapToList(const ModelIndex& index) const {
    if (!m_proxy || !index.isValid())
        return index;
    return m_proxy->mapFromSource(index);
}

void ViewComboBox::setItems(const std::vector<ModelValue>& items, std::string_view role) {
    if (!m_model)
        setModel(m_ownModel);
    m_model->clear();
    const int count = static_cast<int>(items.size());
    if (count > 0)
        m_model->insertRows(0, count);
    for (int i = 0; i < count; ++i)
        m_model->setData(m_model->index(i, 0), items[static_cast<std::size_t>(i)], role);
    itemsChanged();
    if (m_header->row() < 0 && placeholder().empty())
        setCurrentIndex(m_model->index(0, 0), true);
}

// --- Current item ------------------------------------------------------------------------------------------

ModelIndex ViewComboBox::currentIndex() const {
    if (!m_model)
        return ModelIndex();
    return m_model->index(m_header->row(), 0);
}

int ViewComboBox::currentRow() const {
    return m_header->row();
}

ModelValue ViewComboBox::currentData(std::string_view role) const {
    if (!m_header->model())
        return ModelValue();
    return m_header->model()->index(m_header->row(), 0).data(role);
}

std::vector<ModelValue> ViewComboBox::valuesForRole(std::string_view role) const {
    std::vector<ModelValue> values;
    if (!m_model)
        return values;
    const int count = m_model->rowCount();
    values.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        values.push_back(m_model->data(m_model->index(row, 0), role));
    return values;
}

void ViewComboBox::selectCurrent() {
    ModelSelection* selection = listView()->selection();
    if (!selection)
        return;
    selection->clear();
    const ModelIndex mapped = mapToList(currentIndex());
    if (mapped.isValid())
        selection->select(mapped);
}

void ViewComboBox::setCurrentIndex(const ModelIndex& index, bool close) {
    m_header->setCurrentIndex(index);
    m_current = index;
    m_hasCurrent = index.isValid();
    currentIndexChanged(index);
    if (close)
        closeList();
    selectCurrent();
    const bool showPlaceholder = !index.isValid() && m_placeholderModel;
    if (showPlaceholder)
        m_placeholderFrame->setCurrentCell(0, 0);
    m_placeholderFrame->setVisible(showPlaceholder);
    m_header->setVisible(!showPlaceholder);
}

void ViewComboBox::setCurrentRow(int row, bool close) {
    if (m_model)
        setCurrentIndex(m_model->index(row, 0), close);
}

void ViewComboBox::stepCurrent(int delta) {
    ModelBase* shown = listSourceModel();
    if (!shown || shown->rowCount() == 0)
        return;
    const ModelIndex mapped = mapToList(currentIndex());
    const int row = mapped.isValid() ? std::clamp(mapped.row() + delta, 0, shown->rowCount() - 1) : 0;
    const ModelIndex next = shown->index(row, 0);
    setCurrentIndex(m_proxy ? m_proxy->mapToSource(next) : next, false);
    if (m_open)
        m_scrollPending = true;
}

// --- Placeholder, factories, search box
// ----------------------------------------------------------------------

void ViewComboBox::setPlaceholder(const std::string& text) {
    if (!m_placeholderModel) {
        m_placeholderModel = std::make_shared<ModelItemsList>();
        m_placeholderFrame->setModel(m_placeholderModel);
    }
    m_placeholderModel->setTexts({text}, "display");
    m_placeholderFrame->doLayout();
}

std::string ViewComboBox::placeholder() const {
    if (!m_placeholderModel)
        return {};
    const std::vector<std::string> texts = m_placeholderModel->textsForRole("display");
    return texts.empty() ? std::string() : texts.front();
}

void ViewComboBox::setHeaderFactory(std::shared_ptr<ViewFactoryBase> factory) {
    m_header->setDefaultFactory(std::move(factory));
    m_header->refresh();
}

void ViewComboBox::setListFactory(std::shared_ptr<ViewFactoryBase> factory) {
    m_listFactory = std::move(factory);
    listView()->setDefaultFactory(m_listFactory);
}

void ViewComboBox::setPlaceholderFactory(std::shared_ptr<ViewFactoryBase> factory) {
    m_placeholderFrame->setDefaultFactory(std::move(factory));
    m_placeholderFrame->refresh();
}

void ViewComboBox::setListRowFactory(int row, std::shared_ptr<ViewFactoryBase> factory) {
    m_listRowFactories[row] = factory;
    listView()->setRowFactory(row, std::move(factory));
}

void ViewComboBox::setListWidthType(int type, float width) {
    m_listWidthType = type;
    m_fixedListWidth = width;
}

void ViewComboBox::setListMeasuring(int mode) {
    listView()->setMeasuring(mode);
    m_listMeasuring = listView()->measuring();
}

void ViewComboBox::setSearchBoxTemplate(const std::string& name) {
    m_searchBoxTemplate = name;
    m_list->setSearchBoxTemplate(name);
}

UIElement* ViewComboBox::searchBox() const {
    return m_list->searchBox();
}

void ViewComboBox::scrollListToStart() {
    if (m_open)
        listView()->setScrollPosition({0.0f, 0.0f}, false);
}

void ViewComboBox::addHeaderStyleClass(const std::string& name, bool clearFirst) {
    replaceClasses(m_header, name, clearFirst);
}

void ViewComboBox::addExpandStyleClass(const std::string& name, bool clearFirst) {
    replaceClasses(m_expand, name, clearFirst);
}

// --- Opening and closing -----------------------------------------------------------------------------------

void ViewComboBox::openList(DropDirection direction) {
    if (!m_model || m_model->rowCount() < 1 || m_model->columnCount() < 1)
        return;
    if (unusable(getGlobalRect(false)))
        return;
    syncClosed();
    m_openDirection = direction;
    m_lastDirection = direction;
    // The holder comes first: the list is placed in its coordinates.
    UIElement* holder = findListsHolder();
    if (holder) {
        m_list->removeFromParent();
        holder->appendChild(m_list);
        ThemeManager::instance()->applyStyle(m_list);
        m_holder = holder->ref();
    }
    m_list->setVisible(true);
    m_list->setEnabled(true);
    sizeList();
    placeList();
    ViewItemsList* view = listView();
    if (m_scrollToSelect)
        m_scrollPending = true;
    else
        view->setScrollPosition({0.0f, 0.0f}, true);
    m_animatePending = m_listAnimation;
    if (m_listAnimation) {
        m_animateAfterScroll = true;
        view->animateAppearance(m_appearanceDelay, m_appearanceStep);
    }
    if (!holder)
        return;
    turnExpand(180.0f);
    installListHooks(holder);
    m_open = true;
    m_list->focusSearchBox(true);
    listShown(true);
}

void ViewComboBox::installListHooks(UIElement* holder) {
    holder->events().press.assign(kHolderPressKey, [](UIElement* pressed, float x, float y) {
        const RectF origin = pressed->getGlobalRect(false);
        closeListsAt(pressed, {origin.left + x, origin.top + y}, nullptr);
        return false;
    });
    combobox::List* list = m_list;
    m_list->events().frame.assign(kListFrameKey, [list] {
        ViewComboBox* owner = ownerOf(list);
        if (owner && visibleInTree(owner))
            return true;
        list->setVisible(false);
        // A hidden combo box gets no updates of its own to notice it.
        if (owner)
            owner->syncClosed();
        return true;
    });
}

void ViewComboBox::closeListsAt(UIElement* holder, vec2f point, const ViewComboBox* exception) {
    if (!holder)
        return;
    bool claimed = false;
    const std::vector<UIElement*> children = holder->children();
    for (UIElement* child : children) {
        auto* list = dynamic_cast<combobox::List*>(child);
        if (!list || !list->isVisible())
            continue;
        const RectF listRect = list->getGlobalRect(false);
        if (unusable(listRect))
            continue;
        if (ViewComboBox* owner = ownerOf(list)) {
            if (owner == exception)
                continue;
            if (!visibleInTree(owner)) {
                list->setVisible(false);
                continue;
            }
            const RectF ownerRect = owner->getGlobalRect(false);
            if (!unusable(ownerRect) && ownerRect.contains(point.x, point.y)) {
                claimed = true;
                continue;
            }
        }
        if (claimed) {
            list->setVisible(false);
        } else if (listRect.contains(point.x, point.y)) {
            claimed = true;
        } else {
            list->setVisible(false);
        }
    }
}

ViewComboBox* ViewComboBox::ownerOf(const combobox::List* list) {
    auto& map = ownerMap();
    const auto found = map.find(list);
    if (found == map.end())
        return nullptr;
    UIElement* owner = found->second.get();
    return owner && !owner->dead() ? dynamic_cast<ViewComboBox*>(owner) : nullptr;
}

UIElement* ViewComboBox::findListsHolder() {
    UIElement* top = this;
    while (UIElement* up = top->container())
        top = up;
    if (top == this)
        return nullptr;
    UIElement* layer = top->findChild("pPopupLayer");
    if (!layer || !layer->parent())
        return top;
    UIElement* above = layer->parent();
    const bool inPopup = hangsFrom(this, layer);
    const char* name = inPopup ? "comboboxListsHolderPopup" : "comboboxListsHolder";
    UIElement* holder = above->findChild(name);
    if (!holder) {
        holder = new UIElement();
        holder->setWidthMode(SizeFill);
        holder->setHeightMode(SizeFill);
        holder->setNameString(name);
        above->appendChild(holder);
    }
    // Lists of combo boxes inside popups stand above the popups, the others below them.
    const int wanted = above->indexOfChild(layer) + (inPopup ? 1 : 0);
    if (holder->parent() != above || above->indexOfChild(holder) != wanted) {
        holder->removeFromParent();
        above->insertChild(above->indexOfChild(layer) + (inPopup ? 1 : 0), holder);
    }
    return holder;
}

void ViewComboBox::closeList() {
    const bool wasVisible = m_list->isVisible();
    m_list->setVisible(false);
    m_list->focusSearchBox(false);
    m_open = false;
    turnExpand(0.0f);
    if (wasVisible)
        listShown(false);
}

void ViewComboBox::syncClosed() {
    if (m_open && !m_list->isVisible())
        markClosed();
}

void ViewComboBox::markClosed() {
    m_open = false;
    turnExpand(0.0f);
    m_list->focusSearchBox(false);
    listShown(false);
}

void ViewComboBox::turnExpand(float degrees) {
    if (m_expand->angle() == degrees)
        return;
    m_expand->setAngle(degrees);
    m_expand->doLayout();
}

// --- Sizing and placing ------------------------------------------------------------------------------------

void ViewComboBox::sizeList() {
    ViewItemsList* view = listView();
    UIElement* box = m_list->searchBox();
    if (box)
        view->setPosition(kListMargin, box->getHeight() + kListMargin);
    float base = getWidth() - 2.0f * view->x();
    if (box)
        base = std::max(base, box->getWidth());
    switch (m_listWidthType) {
    case WidthAuto:
        view->setWidth(std::max(base, view->contentSize().x));
        break;
    case WidthLayout:
        view->setWidth(view->contentSize().x);
        break;
    case WidthFixed:
        view->setWidth(m_fixedListWidth);
        break;
    case WidthFill:
        view->setWidth(base);
        break;
    default:
        break;
    }
    ModelBase* rows = listSourceModel();
    if (!rows)
        return;
    const int n = std::min(m_maxItems, rows->rowCount());
    float total = 0.0f;
    if (n >= 1 && view->measuring() == ViewItemsList::Simplified) {
        const float row = view->visualRect(rows->index(0, 0)).size().y;
        total = static_cast<float>(n) * row;
        if (total > m_maxListSize)
            total = row > 0.0f ? std::floor(m_maxListSize / row) * row : 0.0f;
    } else {
        for (int i = 0; i < n; ++i) {
            const float row = view->visualRect(rows->index(i, 0)).size().y;
            if (i > 0 && total + row > m_maxListSize)
                break;
            total += row;
        }
    }
    view->setHeight(std::min(total, m_maxListSize));
    m_list->setSize(view->x() + view->width() + kListMargin, view->y() + view->height() + kListMargin);
    if (UIElement* separator = view->separator(1);
        separator && std::fabs(separator->width() - m_list->width()) > UIElement::kEpsilon) {
        separator->setWidth(m_list->width());
        separator->doLayout();
    }
}

void ViewComboBox::placeList() {
    const RectF owner = getGlobalRect(false);
    if (unusable(owner))
        return;
    const MVScreen* screen = MVScreen::instance();
    const Placement placed =
        placeList(owner, {m_list->width(), m_list->height()}, {screen->width(), screen->height()},
                  m_openDirection, m_directionOrder);
    if (placed.direction != m_lastDirection)
        dropDirectionChanged(placed.direction);
    m_lastDirection = placed.direction;
    // Window coordinates into the holder's.
    vec2f origin{0.0f, 0.0f};
    if (UIElement* parent = m_list->parent()) {
        const RectF rect = parent->getGlobalRect(false);
        if (!rect.isEmpty())
            origin = {rect.left, rect.top};
    }
    m_list->setPosition(std::round(placed.position.x - origin.x), std::round(placed.position.y - origin.y));
    m_list->setSize(placed.size.x, placed.size.y);
}

// --- Element operations ------------------------------------------------------------------------------------

void ViewComboBox::styleApplied() {
    ThemeManager::instance()->applyStyle(m_separatorHolder);
    ThemeManager::instance()->applyStyle(m_list);
}

void ViewComboBox::writeJson(json::JsonStringBuilder& builder) {
    UIControl::writeJson(builder);
    builder.addUInt("overlay", static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(listView())));
}

void ViewComboBox::drawContent(renderer::Canvas& canvas) {
    UIControl::drawContent(canvas);
    if (unusable(getGlobalRect(false)) || !m_list->isVisible())
        return;
    ViewItemsList* view = listView();
    const vec2f before{view->width(), view->height()};
    sizeList();
    placeList();
    if (m_animatePending && (view->width() != before.x || view->height() != before.y))
        view->animateAppearance(m_appearanceDelay, m_appearanceStep);
    m_animatePending = false;
}

void ViewComboBox::onUpdate() {
    const RectF rect = getGlobalRect(false);
    if (unusable(rect))
        closeList();
    syncClosed();
    ViewItemsList* view = listView();
    if (m_list->isVisible() && m_scrollPending) {
        const ViewRect visible = view->visibleRect();
        if (!visible.isEmpty() && (visible.width() != 0.0f || visible.height() != 0.0f)) {
            UIElement::updateTree(view);
            view->scrollTo(mapToList(currentIndex()), m_scrollOffset, true);
            // The list may stand before the combo box in the tree: its rows take the scroll this frame.
            UIElement::updateTree(view);
            if (m_animateAfterScroll)
                view->animateAppearance(m_appearanceDelay, m_appearanceStep);
            m_scrollPending = false;
            m_animateAfterScroll = false;
        }
    }
    if (rect != m_cachedRect) {
        m_cachedRect = rect;
        geometryChanged(rect);
    }
}

void ViewComboBox::onPress(float, float) {
    setFocus();
    if (m_list->isVisible() && m_list->parent())
        closeList();
    else
        openList(m_drop);
    if (UIElement* holder = m_holder.get()) {
        const auto [x, y] = InputState::instance().pointerPosition();
        closeListsAt(holder, {x, y}, this);
    }
}

bool ViewComboBox::onKeyPress(int key) {
    switch (key) {
    case InputState::KeyUp:
        stepCurrent(-1);
        return true;
    case InputState::KeyDown:
        stepCurrent(1);
        return true;
    case InputState::KeyEnter:
    case InputState::KeySpace:
        if (m_open)
            closeList();
        else
            openList(m_drop);
        return true;
    case InputState::KeyEscape:
        if (!m_open)
            return UIControl::onKeyPress(key);
        closeList();
        return true;
    default:
        return UIControl::onKeyPress(key);
    }
}

void ViewComboBox::onDeactivated() {
    closeList();
}

void ViewComboBox::onFontScaleChanged(float value) {
    m_header->setFontScale(value);
    listView()->setFontScale(value);
}

UIElement* ViewComboBox::clone() {
    auto* copy = new ViewComboBox();
    copy->copyPropertiesFrom(*this);
    copy->m_listAnimation = m_listAnimation;
    copy->m_scrollToSelect = m_scrollToSelect;
    copy->m_maxItems = m_maxItems;
    copy->m_maxListSize = m_maxListSize;
    copy->m_appearanceDelay = m_appearanceDelay;
    copy->m_appearanceStep = m_appearanceStep;
    copy->m_listWidthType = m_listWidthType;
    copy->m_fixedListWidth = m_fixedListWidth;
    copy->m_drop = m_drop;
    return copy;
}

// --- Attributes --------------------------------------------------------------------------------------------

bool ViewComboBox::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string ViewComboBox::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<ViewComboBox*>(this));
}

AttributeRegistry& ViewComboBox::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* t = newControlAttributeTable();
        using E = UIElement*;
        using V = std::string_view;
        t->registerAttribute(
            "maxItems",
            [](E e, V v) {
                comboOf(e)->setMaxItems(static_cast<int>(std::strtol(std::string(v).c_str(), nullptr, 10)));
                return true;
            },
            [](E e) { return fmt::format("{}", comboOf(e)->m_maxItems); });
        t->registerAttribute(
            "maxListSize",
            [](E e, V v) {
                comboOf(e)->setMaxListSize(stringToFloat(std::string(v).c_str()));
                return true;
            },
            [](E e) { return fmt::format("{}", comboOf(e)->m_maxListSize); });
        t->registerAttribute(
            "drop",
            [](E e, V v) {
                if (const int found = knownName(kDirectionNames, v, "ViewComboBox direction"); found >= 0)
                    comboOf(e)->setDropDirection(static_cast<Direction>(found));
                return true;
            },
            [](E e) { return std::string(directionName(comboOf(e)->m_drop)); });
        t->registerAttribute(
            "listAnimation", [](E e, V v) { return comboOf(e)->setListAnimation(stringToBool(v)), true; },
            [](E e) { return flagText(comboOf(e)->m_listAnimation); });
        t->registerAttribute(
            "listBgClass",
            [](E e, V v) {
                comboOf(e)->m_listBgClass = std::string(v);
                replaceClasses(comboOf(e)->m_list, v, true);
                return true;
            },
            [](E e) { return comboOf(e)->m_list->getAttribute("classes"); });
        t->registerAttribute(
            "listClass",
            [](E e, V v) {
                ViewComboBox* combo = comboOf(e);
                combo->m_listClass = std::string(v);
                replaceClasses(combo->listView(), v, true);
                ThemeManager::instance()->applyStyle(combo->m_list);
                return true;
            },
            [](E e) { return comboOf(e)->listView()->getAttribute("classes"); });
        t->registerAttribute(
            "headerClass", [](E e, V v) { return replaceClasses(comboOf(e)->m_header, v, true), true; },
            [](E e) { return comboOf(e)->m_header->getAttribute("classes"); });
        t->registerAttribute(
            "expandClass", [](E e, V v) { return replaceClasses(comboOf(e)->m_expand, v, true), true; },
            [](E e) { return comboOf(e)->m_expand->getAttribute("classes"); });
        t->registerAttribute(
            "expandVisible", [](E e, V v) { return comboOf(e)->m_expand->setVisible(stringToBool(v)), true; },
            [](E e) { return flagText(comboOf(e)->m_expand->isVisible()); });
        t->registerAttribute(
            "scrollToSelect", [](E e, V v) { return comboOf(e)->setScrollToSelect(stringToBool(v)), true; },
            [](E e) { return flagText(comboOf(e)->m_scrollToSelect); });
        t->registerAttribute(
            "scrollOffset",
            [](E e, V v) {
                if (const int found = knownName(kScrollOffsetNames, v, "ScrollOffset value"); found >= 0)
                    comboOf(e)->setScrollOffset(static_cast<ScrollOffset>(found));
                return true;
            },
            [](E e) {
                const int value = static_cast<int>(comboOf(e)->m_scrollOffset);
                return value >= 0 && value < 3
                           ? std::string(kScrollOffsetNames[static_cast<std::size_t>(value)])
                           : std::string();
            });
        t->registerAttribute(
            "listWidthType",
            [](E e, V v) {
                const int found = nameIndex(kWidthTypeNames, v);
                if (found >= 0)
                    comboOf(e)->setListWidthType(found, 0.0f);
                return true;
            },
            [](E e) {
                const int value = comboOf(e)->m_listWidthType;
                return std::string(
                    kWidthTypeNames[value >= 1 && value <= 3 ? static_cast<std::size_t>(value) : 0]);
            });
        t->registerAttribute(
            "searchBoxTemplate",
            [](E e, V v) { return comboOf(e)->setSearchBoxTemplate(std::string(v)), true; },
            [](E e) { return comboOf(e)->m_list->searchBoxTemplate(); });
        t->registerAttribute(
            "placeholder", [](E e, V v) { return comboOf(e)->setPlaceholder(std::string(v)), true; },
            [](E e) { return comboOf(e)->placeholder(); });
        return t;
    }();
    return *table;
}

} // namespace F2
