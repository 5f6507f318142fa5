#include "app/shell/GalleryScreen.h"

#include "engine/base/Logger.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/forms/FormWidgetTags.h"
#include "engine/ui/forms/LeanListbox.h"
#include "engine/ui/rich/RichWidgetTags.h"
#include "engine/ui/rich/UIQRCodeElement.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/UIScrollBar.h"

namespace F2 {

namespace {

// qrcodegen's highest level, and the quiet zone readers look for around the code.
constexpr std::int32_t kQrLevel = 3;
constexpr std::uint32_t kQrQuietModules = 4;

const char* const kInstruments[] = {"EUR/USD", "GBP/USD", "USD/JPY",     "AUD/USD", "USD/CHF",  "USD/CAD",
                                    "NZD/USD", "EUR/GBP", "EUR/JPY",     "GBP/JPY", "Gold",     "Silver",
                                    "Brent",   "WTI",     "Natural gas", "Copper",  "Bitcoin",  "Ether",
                                    "S&P 500", "Nasdaq",  "Dow Jones",   "DAX",     "FTSE 100", "Nikkei 225"};
const char* const kPeriods[] = {"1 minute", "5 minutes", "15 minutes", "1 hour",
                                "4 hours",  "1 day",     "1 week"};

} // namespace

GalleryScreen::GalleryScreen() {
    element().setName("galleryScreen");
    element().setWidthMode(SizeFullscreen);
    element().setHeightMode(SizeFullscreen);
    for (const char* text : kInstruments) {
        m_items.push_back(std::make_unique<Item>(text));
        m_instruments.append(m_items.back().get());
    }
    for (const char* text : kPeriods) {
        m_items.push_back(std::make_unique<Item>(text));
        m_periods.append(m_items.back().get());
    }
}

// The lists go before their items: the element tree outlives the members.
GalleryScreen::~GalleryScreen() {
    if (m_combo)
        m_combo->setItems(nullptr);
    if (m_list)
        m_list->setItems(nullptr);
}

std::unique_ptr<Dfc::View> GalleryScreen::ItemViews::create(Dfc::ModelBase* item, New::ItemsControl*) {
    auto view = std::make_unique<Dfc::View>();
    view->model = item;
    view->setWidthMode(SizeFill);
    view->setHeightMode(SizeAuto);
    UIElement* text = nullptr;
    UILayout layout;
    layout.bind("galleryItemText", text);
    layout.setFile(itemLayoutPath);
    UIBuilder::instance()->build(view.get(), layout);
    if (text) {
        if (auto* known = dynamic_cast<Item*>(item))
            text->setText(UString::fromUtf8(known->text));
    }
    ThemeManager::instance()->applyStyle(view.get());
    return view;
}

bool GalleryScreen::build(const std::string& theme) {
    registerRichWidgets();
    registerFormWidgets();
    UIBuilder* builder = UIBuilder::instance();
    builder->loadAttributeBundlesFile();
    UILayout layout;
    layout.bind("gallery", m_screen);
    layout.bind("galleryCombo", m_combo);
    layout.bind("galleryList", m_list);
    layout.bind("galleryQr", m_qr);
    layout.bind("galleryFreeBar", m_freeBar);
    layout.setFile(layoutPath);
    builder->build(&element(), layout);
    if (!layout.allBound()) {
        getLogger().error("The gallery screen could not be built from '{}'", layoutPath);
        return false;
    }
    ThemeManager* themes = ThemeManager::instance();
    if (!theme.empty())
        themes->setTheme(theme);
    themes->applyStyle(&element());
    // The theme colours the bars it makes for scroll areas; the free bar of the markup gets the same.
    ThemeManager::styleScrollBar(m_freeBar);
    m_combo->setItemFactory(&m_views);
    m_combo->setItems(&m_periods);
    m_combo->setCurrentIndex(3);
    m_list->setItemFactory(&m_views);
    m_list->setItems(&m_instruments);
    m_qr->setText(qrText, kQrLevel);
    m_qr->setBorder(kQrQuietModules);
    return true;
}

} // namespace F2
