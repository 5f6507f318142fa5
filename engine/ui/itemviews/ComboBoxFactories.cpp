#include "engine/ui/itemviews/ComboBoxFactories.h"

#include "engine/ui/controls/UIButton.h"
#include "engine/ui/itemviews/ItemRoleBinding.h"
#include "engine/ui/itemviews/ViewBase.h"
#include "engine/ui/itemviews/ViewFactoryDefault.h"

namespace F2::combobox {

namespace {

UIElement* buttonOf(UIElement* element) {
    return element->firstChild();
}

void fillButton(const ViewFactoryRequest& request, UIElement* button) {
    if (request.view)
        button->setFontScale(request.view->fontScale());
    applyItemText(button, request.index);
}

} // namespace

UIElement* HeaderDefaultFactory::newElement() {
    auto* element = new UIElement();
    element->setWidthMode(SizeFill);
    element->setHeightMode(SizeFill);
    auto* button = new UIButton();
    button->setWidthMode(SizeFill);
    button->setHeightMode(SizeText);
    button->setTextAlign("left");
    element->appendChild(button);
    return element;
}

void HeaderDefaultFactory::fillElement(const ViewFactoryRequest& request, UIElement* element) {
    UIElement* button = buttonOf(element);
    if (!button)
        return;
    fillButton(request, button);
    ItemStyleOptions options;
    options.classes = {"defaultTextClass"};
    applyItemStyle(button, request.index, options, false);
}

UIElement* ListDefaultFactory::newElement() {
    auto* element = new UIElement();
    element->setShader("coloradd");
    element->setBackgroundImage("black");
    element->appendChild(new UIButton());
    return element;
}

void ListDefaultFactory::fillElement(const ViewFactoryRequest& request, UIElement* element) {
    UIElement* button = buttonOf(element);
    if (!button)
        return;
    element->setWidthMode(SizeAuto);
    element->setMinWidth(request.view ? request.view->width() : 0.0f);
    element->setHeightMode(SizeAuto);
    fillButton(request, button);
    button->setWidthMode(SizeText);
    button->setHeightMode(SizeText);
    ItemStyleOptions options = itemStateOptions(request);
    options.classes = {"comboboxDefaultItemNormal"};
    options.disabledClasses = {"comboboxDefaultItemDisabled"};
    options.selectedClasses = {"comboboxDefaultItemSelected"};
    applyItemStyle(button, request.index, options, false);
    // The background takes the row's state but not the model's own style, which belongs to the text.
    options.ignoreModelStyle = true;
    options.classes = {"comboboxDefaultNormal"};
    options.disabledClasses = {"comboboxDefaultDisabled"};
    options.selectedClasses = {"comboboxDefaultSelected"};
    applyItemStyle(element, request.index, options, false);
    styleElement(element);
}

} // namespace F2::combobox
