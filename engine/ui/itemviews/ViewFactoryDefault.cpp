#include "engine/ui/itemviews/ViewFactoryDefault.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/itemviews/ItemRoleBinding.h"
#include "engine/ui/itemviews/ViewBase.h"
#include "engine/ui/models/ModelSelection.h"

namespace F2 {

bool isSelectedInView(const ViewFactoryRequest& request) {
    if (!request.view || !request.view->selection())
        return false;
    return request.index.model() == request.view->model().get() &&
           request.view->selection()->isSelected(request.index);
}

ItemStyleOptions itemStateOptions(const ViewFactoryRequest& request) {
    ItemStyleOptions options;
    options.selected = isSelectedInView(request);
    options.alternateRow = request.oddRow;
    options.alternateColumn = request.oddColumn;
    return options;
}

UIElement* ViewFactoryDefault::newElement() {
    return new UIButton();
}

void ViewFactoryDefault::fillElement(const ViewFactoryRequest& request, UIElement* element) {
    element->setWidthMode(SizeFillCell);
    element->setHeightMode(SizeFillCell);
    if (request.view)
        element->setFontScale(request.view->fontScale());
    element->setTextAlign("left");
    applyItemText(element, request.index);
    ItemStyleOptions options = itemStateOptions(request);
    options.classes = {"defaultTextClass"};
    options.disabledClasses = {"defaultTextClassDisabled"};
    applyItemStyle(element, request.index, options, false);
    element->bindModel(request.index, false);
}

ViewFactoryTemplate::ViewFactoryTemplate(std::string templateName)
    : m_templateName(std::move(templateName)) {}

UIElement* ViewFactoryTemplate::newElement() {
    UIElement* element = UIBuilder::instance()->parser().instantiate(m_templateName, false);
    if (element && !m_itemName.empty())
        element->setNameString(m_itemName);
    return element;
}

void ViewFactoryTemplate::fillElement(const ViewFactoryRequest& request, UIElement* element) {
    ItemStyleOptions options = itemStateOptions(request);
    applyItemStyle(element, request.index, options, true);
    element->bindModel(request.index, false);
}

} // namespace F2
