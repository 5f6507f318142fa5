#include "engine/ui/itemviews/ViewFrame.h"

#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/models/ModelSelection.h"

namespace F2 {

namespace {

const bool g_registered = (ViewFrame::registerClass(), true);

} // namespace

ViewFrame::ViewFrame() {
    registerTrackedDrawing<ViewFrame>();
    setClipChildren(true);
    connectModel();
}

ViewFrame::~ViewFrame() {
    m_modelConnections.clear();
    m_element.reset();
}

void ViewFrame::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<ViewFrame>("ViewFrame");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &ViewBase::attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

UIElement* ViewFrame::clone() {
    auto* copy = new ViewFrame();
    copy->copyPropertiesFrom(*this);
    copyViewSettings(copy);
    return copy;
}

void ViewFrame::setModel(std::shared_ptr<ModelBase> model) {
    if (model == this->model())
        return;
    ViewBase::setModel(std::move(model));
    connectModel();
    refresh();
}

void ViewFrame::connectModel() {
    m_modelConnections.clear();
    ModelBase& model = modelOrEmpty();
    auto& c = m_modelConnections;
    auto rows = [this](const ModelIndex&, int first, int) {
        if (m_row >= first)
            refresh();
    };
    auto columns = [this](const ModelIndex&, int first, int) {
        if (m_column >= first)
            refresh();
    };
    c.push_back(model.rowsInserted.connect(rows));
    c.push_back(model.rowsRemoved.connect(rows));
    c.push_back(model.columnsInserted.connect(columns));
    c.push_back(model.columnsRemoved.connect(columns));
    c.push_back(
        model.rowsMoved.connect([this](const ModelIndex&, int start, int, const ModelIndex&, int row) {
            if (m_row >= start || m_row >= row)
                refresh();
        }));
    c.push_back(
        model.columnsMoved.connect([this](const ModelIndex&, int start, int, const ModelIndex&, int column) {
            if (m_column >= start || m_column >= column)
                refresh();
        }));
    c.push_back(model.modelReset.connect([this] { refresh(); }));
    c.push_back(model.layoutChanged.connect([this](const ModelBase::Parents&) { refresh(); }));
    auto cells = [this](const ModelIndex& topLeft, const ModelIndex& bottomRight) {
        if (topLeft.row() <= m_row && m_row <= bottomRight.row() && topLeft.column() <= m_column &&
            m_column <= bottomRight.column())
            refresh();
    };
    c.push_back(model.dataChanged.connect(cells));
    if (ModelSelection* chosen = selection()) {
        auto changed = [cells](const ModelIndex& first, const ModelIndex& last) {
            if (first.isValid() && last.isValid())
                cells(first, last);
        };
        c.push_back(chosen->selected.connect(changed));
        c.push_back(chosen->unselected.connect(changed));
    }
}

void ViewFrame::setCurrentIndex(const ModelIndex& index) {
    if (!index.isValid()) {
        m_row = -1;
        m_column = -1;
        if (m_element)
            m_element->release();
        return;
    }
    if (index.row() == m_row && index.column() == m_column)
        return;
    m_row = index.row();
    m_column = index.column();
    ItemElement made = createItemElement(index, 0, {width(), height()});
    if (!made)
        return;
    if (m_element)
        m_element->reset(made.element, made.factory);
    else
        m_element = std::make_unique<ViewFactoryElementHandle>(made.element, made.factory);
    invalidateDrawing();
}

void ViewFrame::setCurrentCell(int row, int column) {
    setCurrentIndex(modelOrEmpty().index(row, column, ModelIndex()));
}

void ViewFrame::refresh() {
    if (!m_element)
        return;
    const int row = m_row;
    const int column = m_column;
    m_row = -1;
    m_column = -1;
    setCurrentIndex(modelOrEmpty().index(row, column, ModelIndex()));
}

ItemRect ViewFrame::cellRect() {
    UIElement* element = shownElement();
    if (!element)
        return ItemRect();
    const auto [w, h] = element->getSize();
    return ItemRect(0.0f, 0.0f, w, h);
}

ItemRect ViewFrame::visualRect(const ModelIndex& index) {
    if (!index.isValid())
        return ItemRect();
    if (index.row() == m_row && index.column() == m_column)
        return cellRect();
    ItemElement made = createItemElement(index, {width(), height()});
    if (!made)
        return ItemRect();
    const auto [w, h] = made.element->getSize();
    releaseItemElement(made);
    return ItemRect(0.0f, 0.0f, w, h);
}

std::vector<UIElement*> ViewFrame::visibleElements() {
    if (UIElement* element = shownElement())
        return {element};
    return {};
}

void ViewFrame::drawContent(renderer::Canvas& canvas) {
    UIElement::drawContent(canvas);
    UIElement* element = shownElement();
    if (!element)
        return;
    pushContentClip(canvas);
    element->render(canvas);
    popContentClip(canvas);
}

void ViewFrame::onUpdate() {
    UIElement* element = shownElement();
    if (!element)
        return;
    element->setPositionImmediately(0.0f, 0.0f);
    UIElement::updateTree(element);
}

void ViewFrame::onDeactivated() {
    if (UIElement* element = shownElement())
        UIElement::notifyDeactivated(element);
}

bool ViewFrame::dispatchPointer(vec2f position, int kind) {
    UIElement* element = shownElement();
    if (!element || !cellRect().contains(position))
        return false;
    const auto global = mapToGlobal({position.x, position.y});
    return element->routePointerEvent(global.x, global.y, kind, 0, 1);
}

} // namespace F2
