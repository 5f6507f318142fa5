#include "engine/ui/itemviews/ViewBase.h"

#include "engine/base/Logger.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/itemviews/ViewEditorBase.h"
#include "engine/ui/itemviews/ViewFactoryDefault.h"
#include "engine/ui/itemviews/ViewProcessingBase.h"
#include "engine/ui/itemviews/ViewScroller.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/models/ModelEmpty.h"
#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/themes/ThemeManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr float kTiny = 0x1p-22f;
constexpr float kPageTiny = 0x1p-23f;
constexpr int kDragClaimKey = 10777;
constexpr int kDragKey = 10778;

ViewBase* viewOf(UIElement* element) {
    return static_cast<ViewBase*>(element);
}

float number(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

std::string boolText(bool on) {
    return on ? "true" : "false";
}

// A setting of the view's scroller: ignored without a scroller, and read as 0.
template <void (ViewScroller::*Set)(float), float (ViewScroller::*Get)() const>
void scrollerAttribute(AttributeRegistry& table, const char* name) {
    table.registerAttribute(
        name,
        [](UIElement* e, std::string_view v) {
            if (ViewScroller* s = viewOf(e)->scroller())
                (s->*Set)(number(v));
            return true;
        },
        [](UIElement* e) {
            ViewScroller* s = viewOf(e)->scroller();
            return fmt::format("{}", s ? (s->*Get)() : 0.0f);
        });
}

void registerViewAttributes(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    scrollerAttribute<&ViewScroller::setBarThickness, &ViewScroller::barThickness>(table, "scrollbarWidth");
    scrollerAttribute<&ViewScroller::setDecrease, &ViewScroller::decrease>(table, "scrollDecrease");
    scrollerAttribute<&ViewScroller::setMaxStep, &ViewScroller::maxStep>(table, "scrollMaxStep");
    table.registerAttribute(
        "animationAll",
        [](E e, V v) {
            const bool on = stringToBool(v);
            viewOf(e)->setAnimationInsert(on);
            viewOf(e)->setAnimationRemove(on);
            viewOf(e)->setAnimationChange(on);
            return true;
        },
        [](E e) {
            ViewBase* view = viewOf(e);
            return boolText(view->animationInsert() && view->animationRemove() && view->animationChange());
        });
    table.registerAttribute(
        "animationInsert", [](E e, V v) { return viewOf(e)->setAnimationInsert(stringToBool(v)), true; },
        [](E e) { return boolText(viewOf(e)->animationInsert()); });
    table.registerAttribute(
        "animationRemove", [](E e, V v) { return viewOf(e)->setAnimationRemove(stringToBool(v)), true; },
        [](E e) { return boolText(viewOf(e)->animationRemove()); });
    table.registerAttribute(
        "animationChange", [](E e, V v) { return viewOf(e)->setAnimationChange(stringToBool(v)), true; },
        [](E e) { return boolText(viewOf(e)->animationChange()); });
    table.registerAttribute(
        "fetchThreshold",
        [](E e, V v) {
            const int value = stringToInt(std::string(v).c_str());
            viewOf(e)->setFetchThreshold(value < 1 ? 0 : value);
            return true;
        },
        [](E e) { return fmt::format("{}", viewOf(e)->fetchThreshold()); });
    table.registerAttribute(
        "animationTimeAll",
        [](E e, V v) {
            const float t = number(v);
            viewOf(e)->setAnimationTimes(t, t, t);
            return true;
        },
        [](E e) { return fmt::format("{}", viewOf(e)->animationTimeInsert()); });
    table.registerAttribute(
        "animationTimeInsert",
        [](E e, V v) {
            ViewBase* view = viewOf(e);
            view->setAnimationTimes(number(v), view->animationTimeRemove(), view->animationTimeChange());
            return true;
        },
        [](E e) { return fmt::format("{}", viewOf(e)->animationTimeInsert()); });
    table.registerAttribute(
        "animationTimeRemove",
        [](E e, V v) {
            ViewBase* view = viewOf(e);
            view->setAnimationTimes(view->animationTimeInsert(), number(v), view->animationTimeChange());
            return true;
        },
        [](E e) { return fmt::format("{}", viewOf(e)->animationTimeRemove()); });
    table.registerAttribute(
        "animationTimeChange",
        [](E e, V v) {
            ViewBase* view = viewOf(e);
            view->setAnimationTimes(view->animationTimeInsert(), view->animationTimeRemove(), number(v));
            return true;
        },
        [](E e) { return fmt::format("{}", viewOf(e)->animationTimeChange()); });
    table.fallbackSetter = &UIControl::setAttributeFallback;
    table.fallbackGetter = &UIControl::getAttributeFallback;
}

} // namespace

ViewBase::ViewBase()
    : m_defaultFactory(std::make_shared<ViewFactoryDefault>()) {
    // The drag lists of the pointer dispatch follow mouse and touch drags alike (the element's own drag
    // record follows only drags without a mouse button).
    EventHandlers& handlers = events();
    handlers.touchDragStart.assign(kDragKey, [this](UIElement*, float x, float y) {
        return dragStart({x, y});
    });
    handlers.touchDragMove.assign(kDragKey, [this](UIElement*, float x, float y) {
        return dragMove({x, y});
    });
    handlers.touchDragEnd.assign(kDragKey, [this](UIElement*, float, float) { return dragEnd(); });
}

void ViewBase::followOwnDrags() {
    EventHandlers& handlers = events();
    handlers.touchDragStart.remove(kDragKey);
    handlers.touchDragMove.remove(kDragKey);
    handlers.touchDragEnd.remove(kDragKey);
}

bool ViewBase::dragStart(vec2f position) {
    m_dragScrolling = true;
    m_dragLast = position;
    m_dragVelocity = {};
    return false;
}

bool ViewBase::dragMove(vec2f position) {
    if (!m_dragScrolling)
        return false;
    const float factor = MVTouchState::instance()->m_dragFactor;
    const float dx = allowsHorizontalDrag() ? (m_dragLast.x - position.x) * factor : 0.0f;
    const float dy = allowsVerticalDrag() ? (m_dragLast.y - position.y) * factor : 0.0f;
    m_dragLast = position;
    return dragScroll(dx, dy, true);
}

bool ViewBase::dragEnd() {
    if (!m_dragScrolling)
        return false;
    m_dragScrolling = false;
    return dragScroll(0.0f, 0.0f, false);
}

ViewBase::~ViewBase() {
    m_selection.reset();
    m_processing.clear();
    if (m_editorTouchListener >= 0)
        MVTouchState::instance()->removeDownListener(m_editorTouchListener);
    m_editorConnection.reset();
    m_editor.reset();
    m_modelConnections.clear();
}

AttributeRegistry& ViewBase::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerViewAttributes(*created);
        return created;
    }();
    return *table;
}

bool ViewBase::setAttributeFallback(std::string_view name, UIElement* element, std::string_view value) {
    return attributeTable().set(name, element, value);
}

std::string ViewBase::getAttributeFallback(std::string_view name, UIElement* element) {
    return attributeTable().get(name, element);
}

bool ViewBase::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string ViewBase::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<ViewBase*>(this));
}

// --- Model
// ----------------------------------------------------------------------------------------------------

void ViewBase::setModel(std::shared_ptr<ModelBase> model) {
    m_selection.reset();
    m_model = std::move(model);
    if (m_model)
        m_selection = std::make_unique<ModelSelection>(m_model);
}

ModelBase& ViewBase::modelOrEmpty() const {
    if (m_model)
        return *m_model;
    return *ModelEmpty::instance();
}

vec2f ViewBase::viewportSize() {
    return {width() - m_contentInsets.x, height() - m_contentInsets.y};
}

// --- Factories
// ------------------------------------------------------------------------------------------------

void ViewBase::setDefaultFactory(std::shared_ptr<ViewFactoryBase> factory) {
    resetItems();
    m_defaultFactory = std::move(factory);
}

void ViewBase::registerFactory(std::shared_ptr<ViewFactoryBase> factory) {
    if (factory)
        m_namedFactories[factory->name()] = std::move(factory);
}

void ViewBase::setRowFactory(int row, std::shared_ptr<ViewFactoryBase> factory) {
    m_rowFactories[row] = std::move(factory);
}

void ViewBase::addProcessing(std::shared_ptr<ViewProcessingBase> step) {
    if (step)
        m_processing.insert(std::move(step));
}

std::shared_ptr<ViewFactoryBase> ViewBase::factoryByName(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (auto found = m_namedFactories.find(name); found != m_namedFactories.end())
        return found->second;
    if (!UIBuilder::instance()->hasTemplate(name))
        return nullptr;
    auto made = std::make_shared<ViewFactoryTemplate>(name);
    m_namedFactories[name] = made;
    return made;
}

ViewFactoryBase* ViewBase::findFactory(const std::string& name) {
    return factoryByName(name).get();
}

std::shared_ptr<ViewFactoryBase> ViewBase::factoryFor(const ModelIndex& index) {
    if (!m_model)
        return nullptr;
    if (!index.isValid())
        return m_defaultFactory;
    const ModelValue name = index.data("template");
    if (!name.isEmpty()) {
        if (auto factory = factoryByName(name.toString(std::string())))
            return factory;
    }
    if (auto found = m_rowFactories.find(index.row()); found != m_rowFactories.end() && found->second)
        return found->second;
    return m_defaultFactory;
}

void ViewBase::applyProcessing(const ModelIndex& index, UIElement* element) {
    for (const auto& step : m_processing)
        step->apply(index, element);
}

ViewBase::ItemElement ViewBase::createItemElement(const ModelIndex& index, int kind, vec2f cellSize) {
    if (!index.isValid())
        return {};
    std::shared_ptr<ViewFactoryBase> factory = factoryFor(index);
    if (!factory)
        return {};
    ViewFactoryRequest request;
    request.kind = kind;
    request.view = this;
    request.owner = this;
    request.cellSize = cellSize;
    request.index = index;
    request.oddRow = isOddRow(index);
    request.oddColumn = isOddColumn(index);
    request.expanded = isExpanded(index);
    UIElement* element = factory->createElement(request);
    if (!element)
        return {};
    applyProcessing(index, element);
    return {element, std::move(factory)};
}

void ViewBase::releaseItemElement(ItemElement& item) {
    if (item.element && item.factory)
        item.factory->releaseElement(item.element);
    item = {};
}

void ViewBase::restyleItems() {
    for (auto& [row, factory] : m_rowFactories)
        if (factory)
            factory->restyleAll();
    for (auto& [name, factory] : m_namedFactories)
        if (factory)
            factory->restyleAll();
    if (m_defaultFactory)
        m_defaultFactory->restyleAll();
    if (editorElement())
        ThemeManager::instance()->applyStyle(editorElement());
}

// --- Settings
// -------------------------------------------------------------------------------------------------

void ViewBase::setAnimationTimes(float insert, float remove, float change) {
    m_animationTimeInsert = std::max(0.0f, insert);
    m_animationTimeRemove = std::max(0.0f, remove);
    m_animationTimeChange = std::max(0.0f, change);
}

void ViewBase::setScrollBarsVisible(bool on) {
    if (m_scroller)
        m_scroller->barsVisible = on;
}

void ViewBase::copyViewSettings(ViewBase* other) const {
    if (!other)
        return;
    other->m_animationInsert = m_animationInsert;
    other->m_animationRemove = m_animationRemove;
    other->m_animationChange = m_animationChange;
    other->m_animationTimeInsert = m_animationTimeInsert;
    other->m_animationTimeRemove = m_animationTimeRemove;
    other->m_animationTimeChange = m_animationTimeChange;
    other->m_fetchThreshold = m_fetchThreshold;
}

void ViewBase::writeJson(json::JsonStringBuilder& builder) {
    UIElement::writeJson(builder);
    builder.beginArray("visibleElements");
    for (const UIElement* element : visibleElements())
        builder.addRawValue(
            std::to_string(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(element))));
    builder.endArray();
}

UIElement* ViewBase::clone() {
    logger().error("Can't clone of ViewBase!");
    return nullptr;
}

// --- Geometry, dragging and scrolling
// -------------------------------------------------------------------------

void ViewBase::afterLayout() {
    const float scale = MVScreen::instance()->m_uiScale;
    const bool scaleChanged = std::fabs(scale - m_cachedScale) > kTiny;
    const bool widthChanged = std::fabs(width() - m_cachedWidth) > kTiny;
    const bool heightChanged = std::fabs(height() - m_cachedHeight) > kTiny;
    if (!scaleChanged && (!m_trackGeometry || (!widthChanged && !heightChanged)))
        return;
    const int flags = 1 | (widthChanged ? 2 : 0) | (heightChanged ? 4 : 0) | (scaleChanged ? 8 : 0);
    m_cachedWidth = width();
    m_cachedHeight = height();
    m_cachedScale = scale;
    onGeometryChanged(flags);
}

bool ViewBase::allowsVerticalDrag() {
    return m_scroller &&
           (m_scroller->mode() == ViewScroller::Vertical || m_scroller->mode() == ViewScroller::Both);
}

bool ViewBase::allowsHorizontalDrag() {
    return m_scroller &&
           (m_scroller->mode() == ViewScroller::Horizontal || m_scroller->mode() == ViewScroller::Both);
}

bool ViewBase::dragScroll(float dx, float dy, bool dragging) {
    if (!m_scroller)
        return true;
    if (!dragging) {
        m_scroller->velocity = m_dragVelocity;
        return true;
    }
    const ViewRect visible = visibleRect();
    const vec2f viewport = viewportSize();
    const vec2f content = contentSize();
    const vec2f wanted{visible.x0 + dx, visible.y0 + dy};
    const vec2f clamped{std::max(0.0f, std::min(content.x - viewport.x, wanted.x)),
                        std::max(0.0f, std::min(content.y - viewport.y, wanted.y))};
    m_dragVelocity = clamped.x < wanted.x || clamped.y < wanted.y ? vec2f{} : vec2f{dx, dy};
    setScrollPosition(clamped, false);
    return true;
}

void ViewBase::scrollToFractionY(double fraction) {
    const ViewRect visible = visibleRect();
    const float scrollable = contentSize().y - (height() - m_contentInsets.y);
    setScrollPosition({visible.isEmpty() ? 0.0f : visible.x0, scrollable * static_cast<float>(fraction)},
                      false);
}

void ViewBase::scrollToFractionX(double fraction) {
    const ViewRect visible = visibleRect();
    const float scrollable = contentSize().x - width();
    setScrollPosition({scrollable * static_cast<float>(fraction), visible.isEmpty() ? 0.0f : visible.y0},
                      false);
}

void ViewBase::adjustVisibleRect(ViewRect& rect, vec2f content) {
    if (rect.isEmpty()) {
        if (m_scroller)
            m_scroller->stop();
        rect = viewportRect();
        return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        float& low = axis == 0 ? rect.x0 : rect.y0;
        float& high = axis == 0 ? rect.x1 : rect.y1;
        const float extent = high - low;
        if (low < 0.0f) {
            high -= low;
            low = 0.0f;
            if (m_scroller)
                m_scroller->stopAxis(axis);
        } else if (extent > content[axis]) {
            low = 0.0f;
            high = extent;
        } else if (high > content[axis]) {
            low -= high - content[axis];
            high = content[axis];
            if (m_scroller)
                m_scroller->stopAxis(axis);
        }
    }
    if (std::fabs(rect.x1 - rect.x0 - width()) > kTiny || std::fabs(rect.y1 - rect.y0 - height()) > kTiny) {
        rect.x1 = rect.x0 + width() - m_contentInsets.x;
        rect.y1 = rect.y0 + height() - m_contentInsets.y;
    }
}

void ViewBase::pushContentClip(renderer::Canvas& canvas) {
    canvas.pushClip();
    canvas.setClipRect({m_contentInsets.x, m_contentInsets.y, width(), height()}, true);
}

void ViewBase::pushContentClip(renderer::Canvas& canvas, const ItemRect& rect) {
    canvas.pushClip();
    canvas.setClipRect({rect.x0, rect.y0, rect.x1, rect.y1}, true);
}

void ViewBase::popContentClip(renderer::Canvas& canvas) {
    canvas.popClip();
}

void ViewBase::setItemCellSize(UIElement* element, vec2f size) {
    if (element)
        element->setFillCellSize(size.x, size.y);
}

void ViewBase::setItemStyleState(UIElement* element, std::int16_t index, std::int16_t indexFromEnd, bool odd,
                                 bool flag, bool markView) {
    if (!element)
        return;
    StyleRecord& record = element->styleRecord();
    if (record.explicitPosition == index && record.explicitPositionFromEnd == indexFromEnd &&
        record.state[StyleRecord::AlternateRow] == odd && record.state[StyleRecord::HeaderRow] == flag)
        return;
    record.explicitPosition = index;
    record.explicitPositionFromEnd = indexFromEnd;
    record.state[StyleRecord::AlternateRow] = odd;
    record.state[StyleRecord::HeaderRow] = flag;
    if (markView)
        markStylesDirty();
    else
        record.needsRestyle = true;
    invalidateDrawing();
}

void ViewBase::markStylesDirty() {
    styleRecord().needsRestyle = true;
    invalidateDrawing();
}

void ViewBase::claimDrag(bool on) {
    if (on) {
        if (!events().drag.contains(kDragClaimKey))
            events().drag.assign(kDragClaimKey, [](UIElement*, float, float) { return true; });
    } else if (eventsIfAny() && eventsIfAny()->drag.contains(kDragClaimKey)) {
        events().drag.remove(kDragClaimKey);
    }
}

void ViewBase::refreshHover() {
    const TouchPoint& pointer = MVTouchState::instance()->m_touches[0];
    if (!isUnderPointer())
        return;
    const auto local = mapFromGlobal({pointer.x, pointer.y});
    dispatchPointer({local.x, local.y}, pointer.pressed ? 2 : 4);
}

// --- Automation
// ----------------------------------------------------------------------------------------------

std::optional<bool> ViewBase::automationCommand(int command) {
    if (command < 0 || command > 7)
        return std::nullopt;
    const ViewRect visible = visibleRect();
    const float x0 = visible.x0;
    const float y0 = visible.y0;
    const float w = visible.width();
    const float h = visible.height();
    const vec2f content = contentSize();
    std::optional<vec2f> target;
    switch (command) {
    case 0:
        target = vec2f{x0, 0.0f};
        break;
    case 1:
        target = vec2f{x0, std::max(0.0f, content.y - h)};
        break;
    case 2:
        target = vec2f{0.0f, y0};
        break;
    case 3:
        target = vec2f{std::max(0.0f, content.x - w), y0};
        break;
    case 4:
        if (x0 > kPageTiny)
            target = vec2f{std::max(0.0f, x0 - w), y0};
        break;
    case 5:
        if (content.x > visible.x1)
            target = vec2f{std::max(0.0f, std::min(content.x - w, x0 + w)), y0};
        break;
    case 6:
        if (y0 > kPageTiny)
            target = vec2f{x0, std::max(0.0f, y0 - h)};
        break;
    case 7:
        if (content.y > visible.y1)
            target = vec2f{x0, std::max(0.0f, std::min(content.y - h, y0 + h))};
        break;
    }
    if (!target)
        return false;
    setScrollPosition(*target, false);
    onUpdate();
    return true;
}

// --- Editors
// --------------------------------------------------------------------------------------------------

bool ViewBase::openEditor(const ModelIndex& index, UIElement* anchor,
                          std::shared_ptr<ViewEditorBase> editor) {
    if (!index.isValid() || index.model() != m_model.get())
        return false;
    if (editorElement() && m_editor && !m_editor->close(m_editorIndex.index(), editorElement(), false))
        return false;
    if (!editor)
        return false;
    UIElement* element = editor->createEditor(index, this, anchor);
    if (!element)
        return false;
    // An editor that did not place its element shows it above the view's items; the view's tree owns it.
    if (!element->parent())
        appendChild(element);
    m_editorElement = element->ref();
    m_editorIndex = ModelIndexPersistent(index);
    m_editor = std::move(editor);
    const ElementRef self = ref();
    m_editorTouchListener = MVTouchState::instance()->addDownListener([self](float px, float py) {
        auto* view = static_cast<ViewBase*>(self.get());
        if (!view || !view->editorElement())
            return;
        const auto inside = [px, py](UIElement* e) {
            const auto r = e->getGlobalRect(false);
            return px >= r.left && px <= r.right && py >= r.top && py <= r.bottom;
        };
        if (inside(view->editorElement()))
            return;
        if (UIEnvironment::current().isVirtualKeyboardShown())
            return;
        if (UIElement* frame = view->editorElement()->findChild("pEditorFrame"); frame && inside(frame))
            return;
        view->closeEditor();
    });
    m_editorConnection = m_editor->finished.connect([self](bool) {
        if (auto* view = static_cast<ViewBase*>(self.get()))
            view->dropEditor();
    });
    return true;
}

bool ViewBase::closeEditor() {
    if (!m_editor || !editorElement())
        return true;
    // The editor may drop itself from inside close (finished fires there), so it is held meanwhile.
    std::shared_ptr<ViewEditorBase> editor = m_editor;
    return editor->close(m_editorIndex.index(), editorElement(), false);
}

void ViewBase::dropEditor() {
    m_editor.reset();
    m_editorElement.reset();
    m_editorIndex = ModelIndexPersistent();
    m_editorConnection.reset();
    const std::int32_t listener = m_editorTouchListener;
    m_editorTouchListener = -1;
    // The finished signal can fire from inside the listener's own call.
    if (listener >= 0)
        UIEnvironment::current().postDelayed(
            [listener] { MVTouchState::instance()->removeDownListener(listener); }, 0);
}

} // namespace F2
