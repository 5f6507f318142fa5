#include "app/shell/SettingsCombosPage.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/text/DisplayTime.h"
#include "engine/text/RelativeDates.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/forms/DfcView.h"
#include "engine/ui/itemviews/ViewComboBox.h"
#include "engine/ui/markup/TemplateStore.h"
#include "engine/ui/rich/RichWidgetTags.h"
#include "engine/ui/rich/UIGridColorPicker.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/traderoom/ColorPicker.h"
#include "engine/ui/traderoom/ComboBoxWrap.h"
#include "engine/ui/traderoom/ComboboxModel.h"
#include "engine/ui/traderoom/LineShapeComboBoxes.h"
#include "engine/ui/traderoom/MultiselectCombobox.h"
#include "engine/ui/traderoom/TimeSelector.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"

#include <string>

namespace F2 {

namespace {

constexpr const char* kLayoutPath = "layouts/settings_combos.vui";
constexpr const char* kTemplates = "layouts/settings_combos_templates.vui";

// An expiration period of the wrapper: its text in the header and in its row, the chosen row lit.
class PeriodItem final : public ComboboxModel {
public:
    explicit PeriodItem(std::string text)
        : m_text(std::move(text)) {}
    bool equals(const Dfc::ModelBase& other) const override {
        auto* period = dynamic_cast<const PeriodItem*>(&other);
        return period && period->m_text == m_text;
    }
    void buildHeader(Dfc::View& view, New::ComboBox&) override {
        UIElement::applyStyleText(&view, "w=fill; h=fill;");
        addText(view, "x=left; y=center; margin=10,0,0,0; color=#E0E6EC;");
    }
    void buildItem(Dfc::View& view, New::ComboBox& comboBox) override {
        UIElement::applyStyleText(&view, isSelectedIn(comboBox) ? "w=fill; h=30; bg=white; color=#2C4A66;"
                                                                : "w=fill; h=30;");
        addText(view, "x=left; y=center; margin=10,0,0,0; color=#E0E6EC;");
    }

private:
    void addText(UIElement& parent, const char* style) const {
        auto* text = new UIButton();
        UIElement::applyStyleText(text, "w=text; h=text; fontScale=0.22;");
        UIElement::applyStyleText(text, style);
        text->setText(UString::fromUtf8(m_text));
        parent.appendChild(text);
    }

    std::string m_text;
};

class PeriodWrap final : public ComboBoxWrap {
public:
    std::shared_ptr<Dfc::ModelBase> makeItem(const std::string& text) override {
        return std::make_shared<PeriodItem>(text);
    }
};

// An impact of the multi-select combo box, shown by its name.
MultiselectCombobox::Item impactItem(const std::string& name, bool ticked) {
    return {ticked, [name](UIElement* container) {
                UIElement* label = nullptr;
                UILayout layout;
                layout.bind("bItemName", label);
                auto* item = new UIElement();
                container->appendChild(item);
                UIBuilder::instance()->applyTemplateRootStyle("multiselect_demo_item", item);
                UIBuilder::instance()->buildTemplate(item, layout, "multiselect_demo_item");
                if (label)
                    label->setText(UString::fromUtf8(name));
            }};
}

} // namespace

SettingsCombosPage::SettingsCombosPage() = default;

SettingsCombosPage::~SettingsCombosPage() {
    m_connections.clear();
    if (m_zoneSet) {
        userUtcOffsetMinutes() = 0;
        displayTimeOffset() = 0;
    }
}

std::vector<WorkingHours> SettingsCombosPage::demoWorkingHours() {
    std::vector<WorkingHours> hours;
    for (int weekday = 1; weekday <= 5; ++weekday) {
        hours.push_back({6, 0, 9, 0, weekday});
        // 19:00-23:00 UTC: the evening runs past the user's midnight.
        hours.push_back({19, 0, 23, 0, weekday});
    }
    return hours;
}

bool SettingsCombosPage::build(UIElement& host) {
    registerRichWidgets();
    registerTradeRoomWidgets();
    UIBuilder* builder = UIBuilder::instance();
    builder->parser().templateStore().loadCollection(kTemplates);
    if (userUtcOffsetMinutes() == 0 && displayTimeOffset() == 0) {
        userUtcOffsetMinutes() = kDemoZoneMinutes;
        displayTimeOffset() = kDemoZoneMinutes * 60;
        m_zoneSet = true;
    }
    UIElement* slot = nullptr;
    UILayout layout;
    layout.bind("combosPage", m_page);
    layout.bind("vcbLineWidth", m_lineWidth);
    layout.bind("vcbShape", m_shape);
    layout.bind("pWrapSlot", slot);
    layout.bind("cpColor", m_colorPicker);
    layout.bind("mscImpact", m_impact);
    layout.bind("bZone", m_zone);
    layout.bind("tsCallback", m_timeSelector);
    layout.setFile(kLayoutPath);
    builder->build(&host, layout);
    if (!layout.allBound()) {
        getLogger().error("The combo-box page could not be built from '{}'", kLayoutPath);
        return false;
    }
    setupLineWidthComboBox(*m_lineWidth);
    selectLineWidth(*m_lineWidth, 2.0f);
    setupShapeStyleComboBox(*m_shape);
    selectShapeStyle(*m_shape, 3);

    m_wrap = new PeriodWrap();
    UIElement::applyStyleText(m_wrap, "w=fill; h=fill;");
    m_wrap->setName("cbwExpiration");
    slot->appendChild(m_wrap);
    m_wrap->setContentWidth(150.0f);
    m_wrap->setAttribute("content_item_h", "30");
    m_wrap->setAttribute("items", "1 min|5 min|15 min|1 hour|4 hours");
    m_wrap->setAttribute("value", "15 min");

    m_impact->setItems({impactItem("Low", false), impactItem("Medium", true), impactItem("High", true)});

    m_zone->setText(UString::fromUtf8("Call me back " + formatUtcOffset(true)));
    showWorkingHours();

    // The colour picker's popup belongs to a controller of the trade room; here the page shows it.
    if (MVMessageQueueImpl* bus = AppContext::messageQueue()) {
        m_connections.push_back(bus->subscribe<CommandShowColorPickerPopup>(
            [this](Color color, float x, float y, float height, const std::function<void(Color)>& callback,
                   bool) { showColorPopup(color, x, y, height, callback); }));
    } else {
        getLogger().warn("The combo-box page has no message bus: the colour picker opens no popup");
    }
    return true;
}

void SettingsCombosPage::showWorkingHours() {
    m_timeSelector->setWorkingHours(demoWorkingHours());
}

UIGridColorPicker* SettingsCombosPage::colorPopupPalette() const {
    return m_colorPopup ? dynamic_cast<UIGridColorPicker*>(m_colorPopup->findChild("pPalette")) : nullptr;
}

void SettingsCombosPage::showColorPopup(Color color, float x, float y, float height,
                                        std::function<void(Color)> callback) {
    closeColorPopup();
    UIGridColorPicker* palette = nullptr;
    UILayout layout;
    layout.bind("pPalette", palette);
    m_colorPopup = new UIElement();
    m_colorPopup->setName("pColorPopup");
    m_page->appendChild(m_colorPopup);
    UIBuilder::instance()->applyTemplateRootStyle("combos_color_popup", m_colorPopup);
    UIBuilder::instance()->buildTemplate(m_colorPopup, layout, "combos_color_popup");
    const auto origin = m_page->getGlobalRect(false);
    m_colorPopup->setPosition(x - origin.left, y - origin.top + height + 4.0f);
    m_colorPopup->setSolid(true);
    ThemeManager::instance()->applyStyle(m_colorPopup);
    if (!palette)
        return;
    palette->selectColor(color);
    m_connections.push_back(palette->colorSelected.connect([this, callback](Color picked) {
        callback(picked);
        closeColorPopup();
    }));
}

void SettingsCombosPage::closeColorPopup() {
    if (!m_colorPopup)
        return;
    m_colorPopup->removeFromParent();
    m_colorPopup->deleteLater();
    m_colorPopup = nullptr;
}

} // namespace F2
