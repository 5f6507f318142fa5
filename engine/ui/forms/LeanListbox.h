#pragma once

#include "engine/ui/forms/DfcView.h"
#include "engine/ui/forms/Selector.h"

#include <vector>

namespace F2::New {

// Where one item sits in the list's content.
struct ItemGeometry {
    float marginTop = 0.0f;
    float marginBottom = 0.0f;
    float height = 0.0f;
    // marginTop + height + marginBottom.
    float outerHeight = 0.0f;
    // Top of the outer box: the outer heights of the items before it.
    float offset = 0.0f;
};

// A light vertical list (markup "listbox"): one view per item through a view factory, stacked between a
// top and a bottom spacer, scrolled, its clipped edges faded, its item clicks reported. Only the items in
// and next to the visible window have views; the spacers stand for the others. UI thread only.
class LeanListbox : public Selector {
public:
    static constexpr const char* kTag = "listbox";
    static constexpr float kFadeHeight = 20.0f;

    LeanListbox();
    ~LeanListbox() override;
    static void registerClass();

    Event<unsigned int> itemClicked;
    Event<unsigned int, Dfc::View&> itemViewCreated;

    // Not owned; setting it rebuilds the list.
    void setItemFactory(Dfc::ViewFactory* factory);
    Dfc::ViewFactory* itemFactory() const { return m_itemFactory; }
    // The last item's offset plus its height (its margins not included); 0 without items.
    float contentHeightOfItems() const;
    const std::vector<ItemGeometry>& geometry() const { return m_geometry; }
    // The item's view, null when it has none.
    Dfc::View* viewAt(unsigned int index) const;
    unsigned int firstRealized() const { return m_firstRealized; }
    std::size_t realizedCount() const { return m_realizedCount; }
    bool scrolledSincePress() const { return m_scrolledSincePress; }
    // The item under a point of the list (its own coordinates); -1 when none.
    int itemAt(float y) const;
    // Scrolls so that the item is inside the visible window.
    void scrollIntoView(unsigned int index);
    // Creates the views of the visible window now (the update does it every frame).
    void realize();
    // Drops the views and measures every item again.
    virtual void rebuild();

    void onUpdate() override;
    void onClick(float x, float y) override;
    void onPress(float x, float y) override;
    void drawOverlay(renderer::Canvas& canvas) override;
    void onItemsReplaced() override;
    void onItemInserted(unsigned int index) override;
    void onItemRemoved(unsigned int index) override;
    void onItemChanged(unsigned int index) override;
    void onItemsReset() override { rebuild(); }

private:
    void measure(unsigned int index, bool moveFollowing);
    void dropViews();
    void ensureSpacers();
    std::unique_ptr<Dfc::View> makeView(unsigned int index);

    Dfc::ViewFactory* m_itemFactory = nullptr;
    std::vector<ItemGeometry> m_geometry;
    unsigned int m_firstRealized = 0;
    std::size_t m_realizedCount = 0;
    float m_lastScrollOffset = 0.0f;
    bool m_scrolledSincePress = false;
};

} // namespace F2::New
