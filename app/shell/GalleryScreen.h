#pragma once

#include "engine/ui/forms/DfcCollection.h"
#include "engine/ui/forms/DfcView.h"
#include "engine/ui/views/UIView.h"

#include <memory>
#include <string>
#include <vector>

namespace F2 {

class UIQRCodeElement;
class UIScrollBar;
namespace New {
class ComboBox;
class LeanListbox;
} // namespace New

// A screen of the form and rich widgets (the start-up switch "-screen gallery"), built from
// "layouts/gallery.vui" and styled with the current theme. The layout says everything it can; the screen
// only gives what markup has no words for: the items of the combo box and the list box (their views come
// from "layouts/gallery_item.vui"), the QR code's text and the theme's colours of the free scroll bar. Main
// thread only.
class GalleryScreen final : public UIView {
public:
    static constexpr const char* layoutPath = "layouts/gallery.vui";
    static constexpr const char* itemLayoutPath = "layouts/gallery_item.vui";
    static constexpr const char* qrText = "https://zurered.example/gallery";

    GalleryScreen();
    ~GalleryScreen() override;

    const char* name() const override { return "gallery"; }

    // Builds the screen and styles it with the named theme (the current one when empty or not listed);
    // false when the layout cannot be built.
    bool build(const std::string& theme);

    // An item of the lists: its text.
    struct Item : Dfc::ModelBase {
        explicit Item(std::string t)
            : text(std::move(t)) {}
        std::string text;
    };

    New::ComboBox* comboBox() const { return m_combo; }
    New::LeanListbox* listBox() const { return m_list; }
    UIQRCodeElement* qrCode() const { return m_qr; }
    const Dfc::ModelVector& instruments() const { return m_instruments; }

private:
    // Item views from the item layout, styled with the theme, showing the item's text.
    class ItemViews final : public Dfc::ViewFactory {
    public:
        std::unique_ptr<Dfc::View> create(Dfc::ModelBase* item, New::ItemsControl* owner) override;
    };

    UIElement* m_screen = nullptr;
    New::ComboBox* m_combo = nullptr;
    New::LeanListbox* m_list = nullptr;
    UIQRCodeElement* m_qr = nullptr;
    UIScrollBar* m_freeBar = nullptr;
    ItemViews m_views;
    std::vector<std::unique_ptr<Item>> m_items;
    Dfc::ModelVector m_instruments;
    Dfc::ModelVector m_periods;
};

} // namespace F2
