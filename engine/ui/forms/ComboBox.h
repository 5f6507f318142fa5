#pragma once

#include "engine/ui/forms/LeanListbox.h"

#include <functional>
#include <memory>

namespace F2::New {

// The drop-down selector (markup "combobox"): a header that shows the current item of a Dfc collection and,
// on a click, a lean list box in an overlay above the current view. The list closes on a click on the combo
// box or on an item, on a press elsewhere, when the combo box moves (unless pinned), when the view is
// deactivated and when an ancestor is hidden. With the focus, Up and Down move the current item, Enter and
// Space open or close the list and Escape closes it. UI thread only.
class ComboBox : public Selector {
public:
    static constexpr const char* kTag = "combobox";
    static constexpr float kNaturalHeightLimit = 200.0f;

    // Shows and hides the overlay; replaceable.
    class Animator {
    public:
        virtual ~Animator() = default;
        virtual void show(UIElement* overlay) = 0;
        virtual void hide(UIElement* overlay) = 0;
    };

    ComboBox();
    ~ComboBox() override;
    static void registerClass();
    static AttributeRegistry& attributeTable();

    Event<unsigned int> currentIndexChanged;
    // A list item the user clicked, before it becomes current.
    Event<unsigned int> itemActivated;
    Event<> opened;
    Event<> closed;
    Event<unsigned int, Dfc::View&> itemViewCreated;

    void setCurrentIndex(unsigned int index);
    // The current item, -1 when none.
    int currentIndex();
    void setItemFactory(Dfc::ViewFactory* factory);
    // Null: the list's item factory makes the header's view too.
    void setHeaderFactory(Dfc::ViewFactory* factory) { m_headerFactory = factory; }
    // NaN leaves a dimension automatic.
    void setListSize(float width, float height);
    void setAnimator(std::unique_ptr<Animator> animator) { m_animator = std::move(animator); }
    void open();
    void close();
    // Places and sizes an open list again after its items changed.
    void updateListGeometry();

    bool isOpen() const { return m_isOpen; }
    bool opensUpward() const { return m_opensUpward; }
    float popupHeight() const { return m_popupHeight; }
    bool pin() const { return m_pin; }
    void setPin(bool pin) { m_pin = pin; }
    LeanListbox* list() const { return m_list; }
    UIElement* overlay() const { return m_overlay.get(); }
    UIElement* header() const { return m_header; }

    using ItemsControl::setItems;
    void setItems(Dfc::ModelCollection* items) override;
    void onItemChanged(unsigned int index) override;
    void onItemsReset() override { refreshHeader(); }

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    // The element's keys and "overlay": the open list's container as the element writes "parent", else 0.
    void writeJson(json::JsonStringBuilder& builder) override;
    void onUpdate() override;
    void onClick(float x, float y) override;
    void onPress(float x, float y) override;
    void onFocusedPointerEvent(const Targets& targets, int button, int kind) override;
    bool onKeyPress(int key) override;
    void onDeactivated() override;
    void onDestroy() override;

private:
    void onListItemClicked(unsigned int index);
    void refreshHeader();
    void buildOverlay();
    void placeOverlay();
    void computeGeometry();
    // Through the animator (a user's or the combo box's own move), or at once (deactivation, hidden
    // ancestors).
    void closeWith(bool animated);
    void releaseOverlay();
    void onOverlayFrame();

    std::unique_ptr<Animator> m_animator;
    LeanListbox* m_list = nullptr;
    ElementRef m_listRef;
    ElementRef m_overlay;
    UIElement* m_header = nullptr;
    Dfc::ViewFactory* m_headerFactory = nullptr;
    float m_listWidth;
    float m_listHeight;
    bool m_isOpen = false;
    bool m_overlayBuilt = false;
    bool m_closeRequested = false;
    float m_popupHeight = kNaturalHeightLimit;
    bool m_opensUpward = false;
    bool m_pin = false;
};

// Styles and shows the overlay at once, then lets the item views enter through the effect the
// application installs (container, start delay in ms, only children that fit).
class DefaultComboBoxAnimator final : public ComboBox::Animator {
public:
    using ItemsEntrance = std::function<void(UIElement*, double, bool)>;
    static void setItemsEntrance(ItemsEntrance entrance);

    void show(UIElement* overlay) override;
    void hide(UIElement* overlay) override;
};

} // namespace F2::New
