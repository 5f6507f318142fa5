#pragma once

#include "engine/ui/itemviews/ViewFactoryBase.h"
#include "engine/ui/widgets/UIControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

class MultiselectCombobox;
class ViewComboBox;

// The rows and header of a multi-select combo box, built from a layout template.
class MultiselectComboboxFactoryBase : public ViewFactoryBase {
public:
    MultiselectComboboxFactoryBase(std::string templateName, MultiselectCombobox& owner)
        : m_templateName(std::move(templateName))
        , m_owner(&owner) {}

protected:
    UIElement* newElement() override;

    std::string m_templateName;
    MultiselectCombobox* m_owner;
};

// The closed combo box: none, one, some or all of the items ticked.
class MultiselectComboboxHeaderFactory final : public MultiselectComboboxFactoryBase {
public:
    explicit MultiselectComboboxHeaderFactory(MultiselectCombobox& owner);

protected:
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override;
};

// A row of the list: the item and its check box; the "All" row first.
class MultiselectComboboxItemFactory final : public MultiselectComboboxFactoryBase {
public:
    explicit MultiselectComboboxItemFactory(MultiselectCombobox& owner);

protected:
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override;
};

// A combo box in which any number of items can be ticked (markup "multistate_combobox"). Its list shows an
// "All" row, which ticks or unticks everything, then one row per item; only the check boxes change the
// ticks, a click elsewhere on a row does nothing. The header shows the "none" template, the one ticked item
// as its row shows it, the "some" template with the count, or the "all" template. The ticks live in the
// inner combo box's list model (roles "is_checked", "bind_function", "enabled"; row 0 is "All"). Main thread
// only.
class MultiselectCombobox : public UIControl {
public:
    static constexpr const char* kTag = "multistate_combobox";
    using Bind = std::function<void(UIElement*)>;
    struct Item {
        bool ticked = false;
        Bind bind;
    };

    MultiselectCombobox();
    ~MultiselectCombobox() override;
    static void registerClass();
    // "headerTemplateSome", "headerTemplateAll", "headerTemplateNone", then the control's.
    static AttributeRegistry& attributeTable();

    void setItems(const std::vector<Item>& items);
    // The ticks of the items (not of "All"), in order.
    std::vector<bool> selectionFlags() const;
    int selectedCount() const;
    bool allSelected() const;
    // Ticks the items as far as the vector reaches.
    void setSelection(const std::vector<bool>& flags);
    // Fills the header's container for the current ticks.
    void fillHeader(UIElement& container);
    // The check box of a row was toggled by the user.
    void onRowToggled(int row, bool checked);

    ViewComboBox* comboBox() const { return m_comboBox; }
    const std::string& headerTemplateSome() const { return m_headerTemplateSome; }
    const std::string& headerTemplateAll() const { return m_headerTemplateAll; }
    const std::string& headerTemplateNone() const { return m_headerTemplateNone; }
    void setHeaderTemplateSome(std::string name) { m_headerTemplateSome = std::move(name); }
    void setHeaderTemplateAll(std::string name) { m_headerTemplateAll = std::move(name); }
    void setHeaderTemplateNone(std::string name) { m_headerTemplateNone = std::move(name); }

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    int rowCount() const;

    std::shared_ptr<MultiselectComboboxHeaderFactory> m_headerFactory;
    std::shared_ptr<MultiselectComboboxItemFactory> m_itemFactory;
    ViewComboBox* m_comboBox = nullptr;
    std::string m_headerTemplateSome;
    std::string m_headerTemplateAll;
    std::string m_headerTemplateNone;
};

} // namespace F2
