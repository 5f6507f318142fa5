#include "engine/ui/element/UIElement.h"

#include "engine/base/Logger.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/ui/animation/AnimationGroups.h"
#include "engine/ui/element/AppModelBinding.h"
#include "engine/ui/element/LocalizedText.h"
#include "engine/ui/element/TooltipState.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/TabRecord.h"
#include "engine/ui/widgets/UIBoxShadow.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

namespace F2 {

namespace {

// Serial numbers of the live element registry start at 10000.
int g_elementCounter = 10000;

std::unordered_map<int, UIElement*>& elementById() {
    static std::unordered_map<int, UIElement*> map;
    return map;
}

std::unordered_set<const UIElement*>& liveElements() {
    static std::unordered_set<const UIElement*> set;
    return set;
}

std::vector<ElementRef>& pendingDeletions() {
    static std::vector<ElementRef> queue;
    return queue;
}

void registerClipboardShortcutsOnce() {
    static const bool registered = [] {
        TextSelectionManager::registerGlobalShortcuts();
        return true;
    }();
    (void)registered;
}

template <class List> void removeFromList(List& list, const UIElement* element) {
    list.remove(const_cast<UIElement*>(element));
}

struct TrackedDrawingRegistry {
    std::unordered_set<std::type_index> classes;
    // Starts at 1 so that an element's first look-up always happens.
    std::uint32_t version = 1;
};

TrackedDrawingRegistry& trackedDrawing() {
    static TrackedDrawingRegistry registry;
    return registry;
}

} // namespace

ElementRef::ElementRef(const UIElement* element)
    : m_cell(element ? std::weak_ptr<UIElement*>(element->handle()) : std::weak_ptr<UIElement*>()) {}

bool ElementRef::refersTo(const UIElement* element) const {
    return element && !m_cell.owner_before(element->handle()) && !element->handle().owner_before(m_cell) &&
           !m_cell.expired();
}

UIElement::UIElement()
    : m_id(g_elementCounter++) {
    elementById()[m_id] = this;
    m_x.bind(&propertyCallback<PropertyX>, this);
    m_y.bind(&propertyCallback<PropertyY>, this);
    m_width.bind(&propertyCallback<PropertyWidth>, this);
    m_height.bind(&propertyCallback<PropertyHeight>, this);
    m_alpha.bind(&propertyCallback<PropertyAlpha>, this);
    m_opacity.bind(&propertyCallback<PropertyOpacity>, this);
    m_red.bind(&propertyCallback<PropertyColor>, this);
    m_green.bind(&propertyCallback<PropertyColor>, this);
    m_blue.bind(&propertyCallback<PropertyColor>, this);
    m_fontScale.bind(&propertyCallback<PropertyFontScale>, this);
    m_marginLeft.bind(&propertyCallback<PropertyMarginLeft>, this);
    m_marginRight.bind(&propertyCallback<PropertyMarginRight>, this);
    m_marginTop.bind(&propertyCallback<PropertyMarginTop>, this);
    m_marginBottom.bind(&propertyCallback<PropertyMarginBottom>, this);
    m_scaleX.bind(&propertyCallback<PropertyScale>, this);
    m_scaleY.bind(&propertyCallback<PropertyScale>, this);
    m_pivotX.bind(&propertyCallback<PropertyPivot>, this);
    m_pivotY.bind(&propertyCallback<PropertyPivot>, this);
    m_angle.bind(&propertyCallback<PropertyAngle>, this);
    m_layoutWrite = true;
    m_alpha.setImmediately(1.0f);
    m_opacity.setImmediately(1.0f);
    m_red.setImmediately(1.0f);
    m_green.setImmediately(1.0f);
    m_blue.setImmediately(1.0f);
    m_scaleX.setImmediately(1.0f);
    m_scaleY.setImmediately(1.0f);
    m_fontScale.setImmediately(-20.0f);
    m_layoutWrite = false;
    liveElements().insert(this);
    m_handle = std::make_shared<UIElement*>(this);
    registerClipboardShortcutsOnce();
}

UIElement::~UIElement() {
    liveElements().erase(this);
    liveTrees().erase(this);
    TooltipState::instance().forgetOwner(this);
    removeFocus();
    if (m_scrollBars) {
        if (m_scrollBars->horizontal)
            m_scrollBars->horizontal->setScrolledElement(nullptr);
        if (m_scrollBars->vertical)
            m_scrollBars->vertical->setScrolledElement(nullptr);
    }
    if (!m_dead) {
        releaseInputState();
    } else {
        // A dead element was released by deleteLater, but may have been put back into the lists since.
        MVTouchState* touch = MVTouchState::instance();
        for (auto* list : {&touch->m_pressedElements, &touch->m_hoveredElements, &touch->m_previousHovered,
                           &touch->m_handlerElements})
            list->remove(this);
        for (auto& [area, list] : touch->m_hitElements)
            list.remove(this);
        if (touch->m_scrollElement == this)
            touch->m_scrollElement = nullptr;
    }
    m_animationGroup.reset();
    if (m_animating)
        invalidateLayout();
    m_animating = false;
    removeAllChildren();
    if (m_destroyHandlers && !m_destroyHandlers->empty())
        m_destroyHandlers->invoke(this);
    removeFromParent();
    TextSelectionManager::forgetElementIfAny(this);
    if (m_handle) {
        *m_handle = nullptr;
        m_handle.reset();
    }
    elementById().erase(m_id);
}

// --- Tree
// ------------------------------------------------------------------------------------------------------

void UIElement::insertChild(int index, UIElement* child) {
    if (m_dead || !child || child == this)
        return;
    child->removeFromParent();
    const int count = static_cast<int>(m_children.size());
    int position;
    if (index >= count)
        position = count;
    else if (index >= 0)
        position = index;
    else
        position = std::max(0, count + 1 + index);
    m_children.insert(m_children.begin() + position, child);
    child->m_parent = this;
    invalidateDrawing();
    invalidateLayout();
    child->invalidateLayout();
    TabRecord::registerElement(child);
}

UIElement* UIElement::appendChild(UIElement* child) {
    if (!m_dead)
        insertChild(static_cast<int>(m_children.size()), child);
    return this;
}

void UIElement::addChild(UIElement* child) {
    if (!m_dead)
        insertChild(static_cast<int>(m_children.size()), child);
}

void UIElement::removeFromParent() {
    if (MVTouchState* touch = MVTouchState::instance())
        removeFromList(touch->m_pressedElements, this);
    UIElement* parent = m_parent;
    if (!parent)
        return;
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    invalidateDrawing();
    TabRecord::unregisterElement(this);
    parent->invalidateLayout();
    m_parent = nullptr;
}

void UIElement::removeAllChildren() {
    std::vector<UIElement*> children;
    children.swap(m_children);
    if (!children.empty())
        invalidateDrawing();
    for (UIElement* child : children) {
        if (!child) {
            getLogger().error("Child of element: {} ({}) ({}) is dead!", m_name.view(), m_className.view(),
                              m_kind);
            for (UIElement* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
                getLogger().error("Parent: {} ({}) ({})", ancestor->m_name.view(),
                                  ancestor->m_className.view(), ancestor->m_kind);
            continue;
        }
        TabRecord::unregisterElement(child);
        child->m_parent = nullptr;
        child->deleteLater();
    }
    invalidateLayout();
}

int UIElement::indexOfChild(const UIElement* child) const {
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

UIElement* UIElement::root() {
    UIElement* element = this;
    while (element->m_parent)
        element = element->m_parent;
    return element;
}

void UIElement::sendToBack() {
    if (m_parent)
        m_parent->moveChildToStart(this);
}

void UIElement::bringToFront() {
    if (m_parent)
        m_parent->moveChildToEnd(this);
}

void UIElement::swapChildrenAt(std::size_t i, std::size_t j) {
    if (i < m_children.size() && j < m_children.size()) {
        std::swap(m_children[i], m_children[j]);
        invalidateDrawing();
    }
}

void UIElement::swapChildren(UIElement* a, UIElement* b) {
    const int i = indexOfChild(a);
    const int j = indexOfChild(b);
    if (i >= 0 && j >= 0) {
        std::swap(m_children[static_cast<std::size_t>(i)], m_children[static_cast<std::size_t>(j)]);
        invalidateDrawing();
    }
}

bool UIElement::isAncestorOf(const UIElement* element) const {
    for (const UIElement* e = element ? element->m_parent : nullptr; e; e = e->m_parent) {
        if (e == this)
            return true;
    }
    return false;
}

// --- Lifetime
// --------------------------------------------------------------------------------------------------

void UIElement::deleteLater() {
    if (m_dead)
        return;
    onDestroy();
    m_dead = true;
    invalidateDrawing();
    pendingDeletions().push_back(ref());
    releaseInputState();
    removeFromParent();
    std::vector<UIElement*> children;
    children.swap(m_children);
    for (UIElement* child : children) {
        if (!child)
            continue;
        TabRecord::unregisterElement(child);
        child->m_parent = nullptr;
        child->deleteLater();
    }
}

void UIElement::deletePending() {
    std::vector<ElementRef> queue;
    queue.swap(pendingDeletions());
    for (const ElementRef& entry : queue) {
        if (UIElement* element = entry.get())
            delete element;
    }
}

std::size_t UIElement::pendingDeletionCount() {
    return pendingDeletions().size();
}

bool UIElement::isLive(const UIElement* element) {
    return liveElements().count(element) != 0;
}

UIElement* UIElement::byId(int id) {
    const auto it = elementById().find(id);
    return it == elementById().end() ? nullptr : it->second;
}

std::size_t UIElement::liveCount() {
    return liveElements().size();
}

BasicHandlerList<UIElement*>& UIElement::destroyHandlers() {
    if (!m_destroyHandlers)
        m_destroyHandlers = std::make_unique<BasicHandlerList<UIElement*>>();
    return *m_destroyHandlers;
}

void UIElement::releaseInputState() {
    MVTouchState* touch = MVTouchState::instance();
    const bool underPointer = touch->isHovered(this);
    removeFromList(touch->m_pressedElements, this);
    removeFromList(touch->m_hoveredElements, this);
    removeFromList(touch->m_previousHovered, this);
    removeFromList(touch->m_handlerElements, this);
    for (auto& [area, list] : touch->m_hitElements)
        removeFromList(list, this);
    if (touch->m_scrollElement == this)
        touch->m_scrollElement = nullptr;
    if (m_events && !m_events->inputReleased.empty())
        m_events->inputReleased.invoke(this, underPointer);
}

// --- Properties
// ------------------------------------------------------------------------------------------------

template <class F> void UIElement::forEachProperty(int id, F&& f) {
    switch (id) {
    case PropertyX:
        f(m_x);
        break;
    case PropertyY:
        f(m_y);
        break;
    case PropertyWidth:
        f(m_width);
        break;
    case PropertyHeight:
        f(m_height);
        break;
    case PropertyOpacity:
        f(m_opacity);
        break;
    case PropertyAlpha:
        f(m_alpha);
        break;
    case PropertyColor:
        f(m_red);
        f(m_green);
        f(m_blue);
        break;
    case PropertyFontScale:
        f(m_fontScale);
        break;
    case PropertyMarginTop:
        f(m_marginTop);
        break;
    case PropertyMarginLeft:
        f(m_marginLeft);
        break;
    case PropertyMarginBottom:
        f(m_marginBottom);
        break;
    case PropertyMarginRight:
        f(m_marginRight);
        break;
    case PropertyMargins:
        f(m_marginTop);
        f(m_marginLeft);
        f(m_marginBottom);
        f(m_marginRight);
        break;
    case PropertyScale:
        f(m_scaleX);
        f(m_scaleY);
        break;
    case PropertyAngle:
        f(m_angle);
        break;
    case PropertyPivot:
        f(m_pivotX);
        f(m_pivotY);
        break;
    case PropertyAll:
        for (AnimatedFloat* p : {&m_x, &m_y, &m_width, &m_height, &m_opacity, &m_alpha, &m_red, &m_green,
                                 &m_blue, &m_fontScale, &m_marginLeft, &m_marginRight, &m_marginTop,
                                 &m_marginBottom, &m_scaleX, &m_scaleY, &m_pivotX, &m_pivotY, &m_angle})
            f(*p);
        break;
    default:
        break;
    }
}

void UIElement::onPropertyChanged(int id, int kind, float value) {
    if (kind == AnimatedFloat::Changed)
        invalidateDrawing();
    // A transition that starts moves the property in the frames to come.
    if (kind == AnimatedFloat::Begin && !m_layoutWrite) {
        forEachProperty(id, [](AnimatedFloat& property) {
            if (property.isTransitionRunning())
                invalidateDrawing();
        });
    }
    if (kind == AnimatedFloat::Changed && !m_layoutWrite) {
        switch (id) {
        case PropertyX:
        case PropertyY:
            if (m_parent && m_parent->m_widthMode == SizeAuto)
                m_parent->invalidateLayout();
            break;
        case PropertyWidth:
        case PropertyHeight:
        case PropertyMarginTop:
        case PropertyMarginLeft:
        case PropertyMarginBottom:
        case PropertyMarginRight:
        case PropertyScale:
            invalidateLayout();
            break;
        case PropertyFontScale:
            if (m_textLayout)
                m_textLayout->setFontSize(value);
            invalidateLayout();
            onFontScaleChanged(value);
            break;
        default:
            break;
        }
    }
    if (kind == AnimatedFloat::Changed) {
        if (id == PropertyAngle) {
            m_rotatedZ = std::fabs(std::fmod(m_angle.value(), 360.0f)) >= kEpsilon;
            m_rotated = m_rotatedZ || m_rotatedX || m_rotatedY;
        } else if (id == PropertyPivot && m_pivotSaved) {
            m_savedPivotX = m_pivotX;
            m_savedPivotY = m_pivotY;
        }
    }
    if (m_propertyObservers) {
        const auto it = m_propertyObservers->find(id);
        if (it != m_propertyObservers->end() && it->second)
            it->second->emit(kind, value);
    }
}

std::shared_ptr<callback<void(int, float)>>
UIElement::observeProperty(int id, std::function<void(int, float)> function) {
    if (!m_propertyObservers)
        m_propertyObservers =
            std::make_unique<std::unordered_map<int, std::unique_ptr<signal<void(int, float)>>>>();
    auto& slot = (*m_propertyObservers)[id];
    if (!slot)
        slot = std::make_unique<signal<void(int, float)>>();
    return slot->connect(std::move(function));
}

void UIElement::setTransitions(std::string_view text) {
    for (const TransitionSpec& spec : parseTransitionSpecs(text))
        forEachProperty(spec.property, [&](AnimatedFloat& property) { property.setTransition(spec); });
}

bool UIElement::hasTransition(int id) const {
    bool any = false;
    const_cast<UIElement*>(this)->forEachProperty(
        id, [&](AnimatedFloat& property) { any = any || property.hasTransition(); });
    return any;
}

void UIElement::completeTransitionOf(int id) {
    if (id > PropertyAll)
        return;
    forEachProperty(id, [](AnimatedFloat& property) { property.completeTransition(); });
}

// --- Animations
// ------------------------------------------------------------------------------------------------

UIElement* UIElement::addAnimation(std::unique_ptr<IAnimation> animation) {
    if (m_dead || !animation)
        return this;
    invalidateDrawing();
    if (m_animationGroup) {
        m_animationGroup->add(std::move(animation));
        return this;
    }
    ParallelAnimationGroup builder;
    builder.add(std::move(animation));
    std::unique_ptr<IAnimation> built = builder.build();
    m_animationGroup.reset(static_cast<IAnimationGroup*>(built.release()));
    std::shared_ptr<IAnimationGroup> keep = m_animationGroup;
    keep->start(this);
    return this;
}

void UIElement::stopAnimations() {
    invalidateDrawing();
    m_animationGroup.reset();
    if (m_animating)
        invalidateLayout();
    m_animating = false;
}

void UIElement::finishAnimations() {
    invalidateDrawing();
    if (m_animationGroup) {
        std::shared_ptr<IAnimationGroup> keep = m_animationGroup;
        keep->finish();
        if (m_animationGroup == keep)
            m_animationGroup.reset();
    }
    if (m_animating)
        invalidateLayout();
    m_animating = false;
}

void UIElement::finishAnimationsRecursive() {
    const std::vector<UIElement*> children = m_children;
    for (UIElement* child : children)
        child->finishAnimationsRecursive();
    finishAnimations();
}

// --- Colour and appearance setters
// -----------------------------------------------------------------------------

void UIElement::setAlpha(float value) {
    m_alpha.set(std::clamp(value, 0.0f, 1.0f));
}

void UIElement::setAlphaImmediately(float value) {
    m_alpha.set(std::clamp(value, 0.0f, 1.0f));
    m_alpha.completeTransition();
}

void UIElement::setScaleXImmediately(float value) {
    const bool writing = m_layoutWrite;
    m_layoutWrite = true;
    m_scaleX.set(value);
    m_scaleX.completeTransition();
    m_layoutWrite = writing;
}

void UIElement::setScaleYImmediately(float value) {
    const bool writing = m_layoutWrite;
    m_layoutWrite = true;
    m_scaleY.set(value);
    m_scaleY.completeTransition();
    m_layoutWrite = writing;
}

void UIElement::setPivot(float x, float y) {
    if (!m_pivotSaved) {
        m_pivotSaved = true;
        m_savedPivotX = m_pivotX;
        m_savedPivotY = m_pivotY;
    }
    m_pivotX.set(x);
    m_pivotY.set(y);
}

void UIElement::setAngleX(float degrees) {
    m_angleX = degrees;
    m_rotatedX = std::fabs(std::fmod(degrees, 360.0f)) >= kEpsilon;
    m_rotated = m_rotatedZ || m_rotatedX || m_rotatedY;
    invalidateDrawing();
}

void UIElement::setAngleY(float degrees) {
    m_angleY = degrees;
    m_rotatedY = std::fabs(std::fmod(degrees, 360.0f)) >= kEpsilon;
    m_rotated = m_rotatedZ || m_rotatedX || m_rotatedY;
    invalidateDrawing();
}

void UIElement::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    invalidateDrawing();
    setStyleStateFlag(StyleRecord::Disabled, !enabled);
    if (m_events && !m_events->enabledChanged.empty())
        m_events->enabledChanged.invoke(this);
}

// --- Redrawing
// ------------------------------------------------------------------------------------------------

void UIElement::registerTrackedDrawing(const std::type_info& type) {
    TrackedDrawingRegistry& registry = trackedDrawing();
    if (registry.classes.insert(std::type_index(type)).second)
        ++registry.version;
}

bool UIElement::drawingTracked() const {
    const TrackedDrawingRegistry& registry = trackedDrawing();
    if (m_trackedVersion != registry.version) {
        const std::type_info& type = typeid(*this);
        m_drawingTracked = type == typeid(UIElement) || registry.classes.count(std::type_index(type)) != 0;
        m_trackedVersion = registry.version;
    }
    return m_drawingTracked;
}

UIElement::EventHandlers& UIElement::events() {
    if (!m_events)
        m_events = std::make_unique<EventHandlers>();
    return *m_events;
}

UIElement::Tooltip& UIElement::tooltip() {
    if (!m_tooltip)
        m_tooltip = std::make_unique<Tooltip>();
    return *m_tooltip;
}

TabRecord& UIElement::tabRecord() {
    if (!m_tab)
        m_tab = std::make_unique<TabRecord>();
    return *m_tab;
}

void UIElement::setValidator(std::shared_ptr<validation::IValidator> validator) {
    getLogger().error(
        "UIElement::setValidator() call is considered to be an indicator of an error in program logic");
    validator.reset();
}

void UIElement::setFlowMode(int) {
    getLogger().error("Direct call to UIElement::setFlowMode; no changes applied");
}

int UIElement::getFlowMode() {
    getLogger().error("Direct call to UIElement::getFlowMode()");
    return 0;
}

} // namespace F2
