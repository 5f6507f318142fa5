#pragma once

#include "engine/ui/models/ModelIndex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

class UIElement;
class ViewItemsTree;

// What a factory is asked to make an element for: the tree's cell (or header cell) at an index.
struct TreeCellContext {
    enum Flags : int { Refresh = 1, Measuring = 2 };
    int flags = 0;
    ViewItemsTree* view = nullptr;
    UIElement* parent = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    ModelIndex index;
    bool oddRow = false;
    bool oddColumn = false;
    bool expanded = false;
};

// Makes the tree's cell elements and keeps those given back for reuse: an element is taken from the pool
// when one is there and created only otherwise, then updated for the context. Owns its pooled elements;
// an element in use belongs to its row until it is given back. Main thread only.
class TreeCellFactory {
public:
    TreeCellFactory() = default;
    TreeCellFactory(const TreeCellFactory&) = delete;
    TreeCellFactory& operator=(const TreeCellFactory&) = delete;
    virtual ~TreeCellFactory();

    // A pooled or new element updated for the context; null when none can be made.
    UIElement* element(const TreeCellContext& context);
    // Back into the pool: out of its parent, hover and selection marks cleared, model binding dropped.
    void giveBack(UIElement* element);

    virtual std::string name() const { return {}; }
    virtual UIElement* createElement() = 0;
    virtual void updateElement(UIElement* element) = 0;
    virtual void layoutElement(UIElement* element);
    virtual void styleElement(UIElement* element);
    // Called with the context set, for an in-place refresh of an element this factory made.
    void setContext(const TreeCellContext& context) { m_context = context; }
    const TreeCellContext& context() const { return m_context; }

    std::size_t pooledCount() const { return m_pool.size(); }
    // Elements every factory ever created, for tests that check reuse.
    static std::uint64_t createdCount();

protected:
    TreeCellContext m_context;

private:
    std::vector<UIElement*> m_pool;
};

// A plain cell showing the index's "display" text, as wide as its column and as high as the row (24 units
// while the row has no height yet).
class TreeCellFactoryDefault : public TreeCellFactory {
public:
    static constexpr float kDefaultHeight = 24.0f;
    UIElement* createElement() override;
    void updateElement(UIElement* element) override;
};

// Cells built from a layout template of that name; the template's bindings read the index's data.
class TreeCellFactoryTemplate : public TreeCellFactory {
public:
    explicit TreeCellFactoryTemplate(std::string templateName)
        : m_template(std::move(templateName)) {}
    std::string name() const override { return m_template; }
    UIElement* createElement() override;
    void updateElement(UIElement* element) override;

private:
    std::string m_template;
};

} // namespace F2
