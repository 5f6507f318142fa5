#pragma once

#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/traderoom/ComboboxFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace F2 {

// A small-framework combo box (markup "comboboxwrap") that owns its item models, shows them through the
// combo-box factories and sizes its drop-down list from "content_w", "content_max_h" and
// "content_item_h": (width, min(max height, items × item height)). It makes no items of its own: subclasses
// turn the texts of "items" and "value" into item models through makeItem. Main thread only.
class ComboBoxWrap : public New::ComboBox {
public:
    static constexpr const char* kTag = "comboboxwrap";

    ComboBoxWrap();
    ~ComboBoxWrap() override;
    static void registerClass();
    static AttributeRegistry& attributeTable();

    // The item model for a text; none here.
    virtual std::shared_ptr<Dfc::ModelBase> makeItem(const std::string& text);
    // Replaces the items by those made from the texts and selects the first.
    virtual void setItems(const std::vector<std::string>& texts);
    // Selects the first item the text's model matches.
    virtual void setValue(const std::string& text);
    using New::ComboBox::setItems;

    void setContentWidth(float width);
    void setContentMaxHeight(float height);
    void setContentItemHeight(float height);
    float contentWidth() const { return m_contentWidth; }
    float contentMaxHeight() const { return m_contentMaxHeight; }
    float contentItemHeight() const { return m_contentItemHeight; }
    const std::vector<std::shared_ptr<Dfc::ModelBase>>& itemModels() const { return m_itemModels; }

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    void applyListSize();

    float m_contentMaxHeight = 256.0f;
    float m_contentWidth = 100.0f;
    float m_contentItemHeight = 32.0f;
    ComboboxHeaderFactory m_headerFactory{*this};
    ComboboxItemFactory m_itemFactory{*this};
    std::vector<std::shared_ptr<Dfc::ModelBase>> m_itemModels;
    Dfc::ModelVector m_itemsSource;
};

} // namespace F2
