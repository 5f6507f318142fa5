#include "engine/ui/itemviews/ViewFactoryBase.h"

#include "engine/ui/element/UIElement.h"
#include "engine/ui/itemviews/DestroyTree.h"
#include "engine/ui/themes/ThemeManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace F2 {

namespace {

bool g_automationNaming = false;

void clearInteraction(UIElement* element) {
    if (!element->isVisible())
        return;
    element->leaveHover();
    element->releaseInputState();
    element->setStyleStateFlag(StyleRecord::Down, false);
    for (UIElement* child : element->children())
        clearInteraction(child);
}

} // namespace

ViewFactoryBase::~ViewFactoryBase() {
    for (UIElement* element : m_pool)
        destroyTree(element);
    m_pool.clear();
    m_inUse.clear();
}

const std::string& ViewFactoryBase::name() const {
    static const std::string none;
    return none;
}

void ViewFactoryBase::setAutomationNaming(bool on) {
    g_automationNaming = on;
}

bool ViewFactoryBase::automationNaming() {
    return g_automationNaming;
}

bool ViewFactoryBase::holds(const UIElement* element) const {
    return m_inUse.count(const_cast<UIElement*>(element)) != 0 ||
           std::find(m_pool.begin(), m_pool.end(), element) != m_pool.end();
}

UIElement* ViewFactoryBase::createElement(const ViewFactoryRequest& request) {
    UIElement* element = nullptr;
    if (!m_pool.empty()) {
        element = m_pool.back();
        m_pool.pop_back();
    } else {
        element = newElement();
        // A template that cannot be instantiated gives nothing; the views take that as no element.
        if (!element)
            return nullptr;
        ++m_created;
        if (g_automationNaming && element->name().str().empty()) {
            std::string name = fmt::format("FactoryItem_{}", m_nameCounter);
            for (ModelIndex up = request.index.parent(); up.isValid(); up = up.parent())
                name += '*';
            element->setNameString(name);
            ++m_nameCounter;
        }
    }
    m_inUse.insert(element);
    element->setOwner(request.owner);
    refillElement(request, element);
    elementCreated(element, request.index);
    return element;
}

void ViewFactoryBase::refillElement(const ViewFactoryRequest& request, UIElement* element) {
    if (!element)
        return;
    element->setFillCellSize(request.cellSize.x, request.cellSize.y);
    fillElement(request, element);
    layoutElement(element);
    styleElement(element);
}

void ViewFactoryBase::releaseElement(UIElement* element) {
    if (!element)
        return;
    resetElement(element);
    clearInteraction(element);
    element->setOwner(nullptr);
    m_inUse.erase(element);
    if (std::find(m_pool.begin(), m_pool.end(), element) == m_pool.end())
        m_pool.push_back(element);
}

void ViewFactoryBase::restyleAll() {
    ThemeManager* themes = ThemeManager::instance();
    for (UIElement* element : m_pool)
        themes->applyStyle(element);
    for (UIElement* element : m_inUse)
        themes->applyStyle(element);
}

void ViewFactoryBase::layoutElement(UIElement* element) {
    element->requestLayout(false, true);
}

void ViewFactoryBase::styleElement(UIElement* element) {
    ThemeManager::instance()->applyStyle(element);
}

void ViewFactoryBase::resetElement(UIElement* element) {
    element->finishAnimationsRecursive();
}

ViewFactoryElementHandle::ViewFactoryElementHandle(ViewFactoryElementHandle&& other) noexcept
    : m_element(other.m_element)
    , m_factory(std::move(other.m_factory)) {
    other.m_element = nullptr;
}

ViewFactoryElementHandle& ViewFactoryElementHandle::operator=(ViewFactoryElementHandle&& other) noexcept {
    if (this != &other) {
        release();
        m_element = other.m_element;
        m_factory = std::move(other.m_factory);
        other.m_element = nullptr;
    }
    return *this;
}

void ViewFactoryElementHandle::reset(UIElement* element, const std::shared_ptr<ViewFactoryBase>& factory) {
    release();
    m_element = element;
    m_factory = factory;
}

void ViewFactoryElementHandle::release() {
    UIElement* element = m_element;
    m_element = nullptr;
    if (!element)
        return;
    // Item elements are drawn by their view, not held in its child list; one that was put in a tree
    // leaves it before it is pooled.
    if (element->parent())
        element->removeFromParent();
    if (std::shared_ptr<ViewFactoryBase> factory = m_factory.lock())
        factory->releaseElement(element);
    else
        destroyTree(element);
}

} // namespace F2
