#include "engine/ui/traderoom/MultiselectCombobox.h"

#include "engine/text/UString.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UICheckBox.h"
#include "engine/ui/itemviews/ViewComboBox.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/traderoom/TemplateBuilding.h"

#include <fmt/format.h>

namespace F2 {

namespace {

constexpr const char* kContents = "multiselect_combobox_contents";
constexpr const char* kHeaderTemplate = "multiselect_combobox_item_header";
constexpr const char* kItemTemplate = "multiselect_combobox_item";
constexpr const char* kChecked = "is_checked";
constexpr const char* kBindFunction = "bind_function";
constexpr const char* kEnabled = "enabled";

using Bind = MultiselectCombobox::Bind;

Bind bindOf(const ModelValue& value) {
    const Bind* bind = value.get<Bind>();
    return bind ? *bind : Bind();
}

// A string attribute of the combo box.
template <void (MultiselectCombobox::*Set)(std::string),
          const std::string& (MultiselectCombobox::*Get)() const>
void registerText(AttributeRegistry& table, const char* name) {
    table.registerAttribute(
        name,
        [](UIElement* element, std::string_view value) {
            if (auto* combo = dynamic_cast<MultiselectCombobox*>(element))
                (combo->*Set)(std::string(value));
            return true;
        },
        [](UIElement* element) -> std::string {
            auto* combo = dynamic_cast<MultiselectCombobox*>(element);
            return combo ? (combo->*Get)() : std::string();
        });
}

} // namespace

UIElement* MultiselectComboboxFactoryBase::newElement() {
    auto* element = new UIElement();
    createFromTemplate(element, m_templateName);
    return element;
}

MultiselectComboboxHeaderFactory::MultiselectComboboxHeaderFactory(MultiselectCombobox& owner)
    : MultiselectComboboxFactoryBase(kHeaderTemplate, owner) {}

void MultiselectComboboxHeaderFactory::fillElement(const ViewFactoryRequest&, UIElement* element) {
    UIElement* container = nullptr;
    UILayout layout;
    layout.bind("pItemContainer", container);
    layout.bindElements(element);
    if (container) {
        container->removeAllChildren();
        m_owner->fillHeader(*container);
    }
    ThemeManager::instance()->applyStyle(element);
}

MultiselectComboboxItemFactory::MultiselectComboboxItemFactory(MultiselectCombobox& owner)
    : MultiselectComboboxFactoryBase(kItemTemplate, owner) {}

void MultiselectComboboxItemFactory::fillElement(const ViewFactoryRequest& request, UIElement* element) {
    const Bind bind = bindOf(request.index.data(kBindFunction));
    if (!bind)
        return;
    UIElement* container = nullptr;
    UICheckBox* check = nullptr;
    UILayout layout;
    layout.bind("pItemContainer", container);
    layout.bind("cbSelected", check);
    layout.bindElements(element);
    if (container) {
        container->removeAllChildren();
        bind(container);
    }
    if (check) {
        check->setChecked(request.index.data(kChecked).toBool(false));
        MultiselectCombobox* owner = m_owner;
        const int row = request.index.row();
        check->onClick = [owner, row](UICheckBox* box) {
            // Ticking refills the row, which replaces this handler: nothing of it is read afterwards.
            const bool checked = box->isChecked();
            owner->onRowToggled(row, checked);
        };
    }
    ThemeManager::instance()->applyStyle(element);
}

MultiselectCombobox::MultiselectCombobox()
    : m_headerFactory(std::make_shared<MultiselectComboboxHeaderFactory>(*this))
    , m_itemFactory(std::make_shared<MultiselectComboboxItemFactory>(*this)) {
    registerTrackedDrawing<MultiselectCombobox>();
    UILayout layout;
    layout.bind("vcbCombobox", m_comboBox);
    createFromTemplate(this, layout, kContents);
    if (!m_comboBox) {
        // Without the pack's template the combo box is still whole, only unstyled.
        m_comboBox = new ViewComboBox();
        m_comboBox->setName("vcbCombobox");
        m_comboBox->setWidthMode(SizeFill);
        m_comboBox->setHeightMode(SizeFill);
        appendChild(m_comboBox);
    }
    m_comboBox->setHeaderFactory(m_headerFactory);
    m_comboBox->setListFactory(m_itemFactory);
    m_comboBox->listModel(true);
    setItems({});
    m_comboBox->addHeaderStyleClass("comboboxHeaderWithoutMargin", true);
    m_comboBox->addExpandStyleClass("comboboxExpandApproved", true);
}

MultiselectCombobox::~MultiselectCombobox() = default;

AttributeRegistry& MultiselectCombobox::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        registerText<&MultiselectCombobox::setHeaderTemplateSome, &MultiselectCombobox::headerTemplateSome>(
            *created, "headerTemplateSome");
        registerText<&MultiselectCombobox::setHeaderTemplateAll, &MultiselectCombobox::headerTemplateAll>(
            *created, "headerTemplateAll");
        registerText<&MultiselectCombobox::setHeaderTemplateNone, &MultiselectCombobox::headerTemplateNone>(
            *created, "headerTemplateNone");
        return created;
    }();
    return *table;
}

void MultiselectCombobox::registerClass() {
    static const bool done = (registerControlClass<MultiselectCombobox>(kTag, attributeTable(), false), true);
    (void)done;
}

bool MultiselectCombobox::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string MultiselectCombobox::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<MultiselectCombobox*>(this));
}

int MultiselectCombobox::rowCount() const {
    ModelBase* model = m_comboBox->listModel(false);
    return model ? model->rowCount() : 0;
}

bool MultiselectCombobox::isChecked(int row) const {
    ModelBase* model = m_comboBox->listModel(false);
    return model && model->data(model->index(row, 0), kChecked).toBool(false);
}

void MultiselectCombobox::setChecked(int row, bool checked) {
    if (ModelBase* model = m_comboBox->listModel(false))
        model->setData(model->index(row, 0), ModelValue(checked), kChecked);
}

void MultiselectCombobox::setItems(const std::vector<Item>& items) {
    ModelBase* model = m_comboBox->listModel(false);
    if (!model)
        return;
    model->clear();
    model->insertRows(0, static_cast<int>(items.size()) + 1);
    const ModelIndex all = model->index(0, 0);
    model->setData(all, ModelValue(false), kEnabled);
    // Row 0 shows the "all" template, read when the row is filled.
    model->setData(all, ModelValue(Bind([this](UIElement* element) {
                       if (!m_headerTemplateAll.empty())
                           addElementFromTemplate(element, m_headerTemplateAll);
                   })),
                   kBindFunction);
    bool allTicked = true;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const ModelIndex index = model->index(static_cast<int>(k) + 1, 0);
        model->setData(index, ModelValue(false), kEnabled);
        model->setData(index, ModelValue(items[k].bind), kBindFunction);
        model->setData(index, ModelValue(items[k].ticked), kChecked);
        allTicked = allTicked && items[k].ticked;
    }
    model->setData(all, ModelValue(allTicked), kChecked);
    m_comboBox->setCurrentRow(0, false);
}

std::vector<bool> MultiselectCombobox::selectionFlags() const {
    std::vector<bool> flags;
    for (int row = 1; row < rowCount(); ++row)
        flags.push_back(isChecked(row));
    return flags;
}

int MultiselectCombobox::selectedCount() const {
    int count = 0;
    for (int row = 1; row < rowCount(); ++row)
        count += isChecked(row) ? 1 : 0;
    return count;
}

bool MultiselectCombobox::allSelected() const {
    return rowCount() == selectedCount() + 1;
}

void MultiselectCombobox::setSelection(const std::vector<bool>& flags) {
    ModelBase* model = m_comboBox->listModel(false);
    if (!model)
        return;
    const int before = selectedCount();
    const std::size_t items = static_cast<std::size_t>(std::max(0, rowCount() - 1));
    for (std::size_t b = 0; b < items && b < flags.size(); ++b) {
        const ModelIndex index = model->index(static_cast<int>(b) + 1, 0);
        const ModelValue value = model->data(index, kChecked);
        if (!value.isEmpty() && value.toBool(false) != flags[b])
            model->setData(index, ModelValue(bool(flags[b])), kChecked);
    }
    if (selectedCount() != before)
        setChecked(0, allSelected());
}

void MultiselectCombobox::onRowToggled(int row, bool checked) {
    setChecked(row, checked);
    if (row == 0)
        for (int r = 1; r < rowCount(); ++r)
            setChecked(r, checked);
    setChecked(0, allSelected());
}

void MultiselectCombobox::fillHeader(UIElement& container) {
    const int count = selectedCount();
    UILayout layout;
    if (rowCount() == count + 1 && !m_headerTemplateAll.empty()) {
        addElementFromTemplate(&container, layout, m_headerTemplateAll);
        return;
    }
    if (count == 0) {
        if (!m_headerTemplateNone.empty())
            addElementFromTemplate(&container, layout, m_headerTemplateNone);
    } else if (count == 1) {
        for (int row = 1; row < rowCount(); ++row) {
            if (!isChecked(row))
                continue;
            ModelBase* model = m_comboBox->listModel(false);
            if (const Bind bind = bindOf(model->data(model->index(row, 0), kBindFunction)))
                bind(&container);
            break;
        }
    } else if (!m_headerTemplateSome.empty()) {
        UIElement* countElement = nullptr;
        layout.bind("bElementCount", countElement);
        addElementFromTemplate(&container, layout, m_headerTemplateSome);
        if (countElement)
            countElement->setText(UString::fromUtf8(fmt::format("({})", count)));
    }
}

} // namespace F2
