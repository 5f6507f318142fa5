#include "engine/ui/traderoom/LineShapeComboBoxes.h"

#include "engine/base/Logger.h"
#include "engine/ui/itemviews/ViewBase.h"
#include "engine/ui/itemviews/ViewComboBox.h"
#include "engine/ui/itemviews/ViewFactoryBase.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/traderoom/PlotShapeTable.h"
#include "engine/ui/traderoom/ShapeItem.h"
#include "engine/ui/traderoom/TemplateBuilding.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

namespace {

constexpr const char* kLineHeader = "comboboxlinewidth_header_item";
constexpr const char* kLineItem = "comboboxlinewidth_item";
constexpr const char* kShapeHeader = "comboboxshapestyle_header_item";
constexpr const char* kShapeItem = "comboboxshapestyle_item";
constexpr const char* kRole = "display";
constexpr float kWidthTolerance = 2.3841858e-7f;

// A header or row made from a layout template; the row template holds a default and a selected panel,
// each with its own value element.
class TemplateFactory : public ViewFactoryBase {
public:
    explicit TemplateFactory(std::string templateName)
        : m_templateName(std::move(templateName)) {}

protected:
    bool isItem() const { return m_templateName == kLineItem || m_templateName == kShapeItem; }
    bool isHeader() const { return !isItem(); }

    UIElement* buildFromTemplate(UIElement* element) {
        createFromTemplate(element, m_templateName);
        return element;
    }

    // The value element of the request's state.
    static UIElement* valueElement(const ViewFactoryRequest& request, UIElement* element, bool item) {
        if (!item)
            return element->findChild("bCurrentValue");
        UIElement* normal = element->findChild("pDefault");
        UIElement* selected = element->findChild("pSelected");
        const bool isSelected =
            request.view && request.view->selection() && request.view->selection()->isSelected(request.index);
        if (normal)
            normal->setVisible(!isSelected);
        if (selected)
            selected->setVisible(isSelected);
        UIElement* panel = isSelected ? selected : normal;
        return panel ? panel->findChild(isSelected ? "bCurrentValueSelected" : "bCurrentValueDefault")
                     : nullptr;
    }

    std::string m_templateName;
};

class ViewComboboxLineFactory final : public TemplateFactory {
public:
    using TemplateFactory::TemplateFactory;

protected:
    UIElement* newElement() override {
        auto* element = new UIElement();
        if (isItem()) {
            element->setSize(86.0f, 40.0f);
        } else {
            element->setWidthMode(SizeFill);
            element->setHeightMode(SizeFill);
        }
        return buildFromTemplate(element);
    }
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override {
        UIElement* value = valueElement(request, element, isItem());
        if (!value)
            return;
        value->setHeight(request.index.data(kRole).toFloat());
        if (request.isKind2())
            element->updateLayout();
    }
};

class ViewComboboxShapeFactory final : public TemplateFactory {
public:
    using TemplateFactory::TemplateFactory;

protected:
    UIElement* newElement() override { return buildFromTemplate(new UIElement()); }
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override {
        if (auto* shape = dynamic_cast<ShapeItem*>(valueElement(request, element, isItem())))
            shape->setShapeKind(request.index.data(kRole).toInt());
    }
};

const std::vector<ModelValue>& lineWidths() {
    static const std::vector<ModelValue> widths = {ModelValue(1.0f), ModelValue(2.0f), ModelValue(3.0f)};
    return widths;
}

const std::vector<ModelValue>& shapeKinds() {
    static const std::vector<ModelValue> kinds = [] {
        std::vector<ModelValue> made;
        for (int kind = 0; kind < static_cast<int>(kPlotShapeCount); ++kind)
            made.emplace_back(kind);
        return made;
    }();
    return kinds;
}

// The first row whose value the test accepts becomes current, and the list closes.
template <class Matches> void selectRow(ViewComboBox& comboBox, const char* emptyMessage, Matches matches) {
    ModelBase* model = comboBox.listModel(false);
    if (!model || model->rowCount() == 0) {
        getLogger().error("{}", emptyMessage);
        return;
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        if (matches(model->data(model->index(row, 0), kRole))) {
            comboBox.setCurrentRow(row, true);
            return;
        }
    }
}

} // namespace

void setupLineWidthComboBox(ViewComboBox& comboBox) {
    comboBox.setHeaderFactory(std::make_shared<ViewComboboxLineFactory>(kLineHeader));
    comboBox.setListFactory(std::make_shared<ViewComboboxLineFactory>(kLineItem));
    comboBox.setItems(lineWidths(), kRole);
}

void selectLineWidth(ViewComboBox& comboBox, float width) {
    selectRow(comboBox, "Lines model is empty!", [width](const ModelValue& value) {
        return std::fabs(value.toFloat() - width) <= kWidthTolerance;
    });
}

void setupShapeStyleComboBox(ViewComboBox& comboBox) {
    comboBox.setHeaderFactory(std::make_shared<ViewComboboxShapeFactory>(kShapeHeader));
    comboBox.setListFactory(std::make_shared<ViewComboboxShapeFactory>(kShapeItem));
    comboBox.setItems(shapeKinds(), kRole);
}

void selectShapeStyle(ViewComboBox& comboBox, int kind) {
    selectRow(comboBox, "Shapes model is empty!",
              [kind](const ModelValue& value) { return value.toInt() == kind; });
}

} // namespace F2
