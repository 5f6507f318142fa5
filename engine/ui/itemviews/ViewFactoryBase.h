#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/models/ModelIndex.h"
#include "engine/ui/widgets/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace F2 {

class UIElement;
class ViewBase;

// What a view asks of a factory for one item element.
struct ViewFactoryRequest {
    // 2 from ViewBase::createItemElement, 0 or 1 from the list and frame views; the application's factories
    // give 0 and 1 their meanings.
    int kind = 2;
    ViewBase* view = nullptr;
    // The item's logical owner: the view for lists, the row element for trees.
    UIElement* owner = nullptr;
    vec2f cellSize;
    ModelIndex index;
    bool oddRow = false;
    bool oddColumn = false;
    bool expanded = false;

    bool isKind0() const { return kind == 0; }
    bool isKind1() const { return kind == 1; }
    bool isKind2() const { return kind == 2; }
};

// Makes, fills and pools the elements of model items. Elements handed out are in use (they live where the
// view puts them); elements given back wait in the pool, owned by the factory, and are handed out again last
// in, first out, so that a scrolling view makes only as many as it shows at once. Main thread only.
class ViewFactoryBase {
public:
    ViewFactoryBase() = default;
    ViewFactoryBase(const ViewFactoryBase&) = delete;
    ViewFactoryBase& operator=(const ViewFactoryBase&) = delete;
    // Deletes the pooled elements; those in use belong to the tree that holds them.
    virtual ~ViewFactoryBase();

    // After each createElement, with the element and the request's index.
    signal<void(UIElement*, const ModelIndex&)> elementCreated;

    virtual const std::string& name() const;
    // A pooled element, else a new one (null when newElement makes none: nothing else happens then), filled,
    // laid out and styled for the request.
    UIElement* createElement(const ViewFactoryRequest& request);
    // Fills, lays out and styles again an element this factory handed out, for a changed request.
    void refillElement(const ViewFactoryRequest& request, UIElement* element);
    // Back into the pool: animations finished, hover and press cleared, owner dropped. Neither hidden nor
    // detached; the view does that.
    void releaseElement(UIElement* element);
    // Applies the style sheets again to every pooled and used element.
    void restyleAll();

    std::size_t pooledCount() const { return m_pool.size(); }
    std::size_t inUseCount() const { return m_inUse.size(); }
    // How many elements newElement made over the factory's life.
    std::uint64_t createdCount() const { return m_created; }
    bool holds(const UIElement* element) const;

    // New elements without a name are named "FactoryItem_<n>" with one "*" per ancestor of their index, for
    // automation scripts; off by default.
    static void setAutomationNaming(bool on);
    static bool automationNaming();

protected:
    virtual void fillElement(const ViewFactoryRequest& request, UIElement* element) = 0;
    virtual void layoutElement(UIElement* element);
    virtual void styleElement(UIElement* element);
    virtual void resetElement(UIElement* element);
    virtual UIElement* newElement() = 0;

private:
    std::uint64_t m_nameCounter = 0;
    std::uint64_t m_created = 0;
    std::vector<UIElement*> m_pool;
    std::unordered_set<UIElement*> m_inUse;
};

// One item element and a weak reference to the factory that made it: releasing gives the element back to
// the factory while it lives, else deletes it.
class ViewFactoryElementHandle {
public:
    ViewFactoryElementHandle() = default;
    ViewFactoryElementHandle(UIElement* element, const std::shared_ptr<ViewFactoryBase>& factory) {
        reset(element, factory);
    }
    ViewFactoryElementHandle(const ViewFactoryElementHandle&) = delete;
    ViewFactoryElementHandle& operator=(const ViewFactoryElementHandle&) = delete;
    ViewFactoryElementHandle(ViewFactoryElementHandle&& other) noexcept;
    ViewFactoryElementHandle& operator=(ViewFactoryElementHandle&& other) noexcept;
    ~ViewFactoryElementHandle() { release(); }

    void reset(UIElement* element, const std::shared_ptr<ViewFactoryBase>& factory);
    void release();
    UIElement* element() const { return m_element; }
    std::shared_ptr<ViewFactoryBase> factory() const { return m_factory.lock(); }
    explicit operator bool() const { return m_element != nullptr; }

private:
    UIElement* m_element = nullptr;
    std::weak_ptr<ViewFactoryBase> m_factory;
};

} // namespace F2
