#include "engine/ui/treeview/ViewFactoryDefaultHeader.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/itemviews/ItemRoleBinding.h"

namespace F2 {

const std::string& ViewFactoryDefaultHeader::name() const {
    return ViewFactoryBase::name();
}

UIElement* ViewFactoryDefaultHeader::newElement() {
    UIBuilder* builder = UIBuilder::instance();
    if (!builder->hasTemplate(kTemplate))
        return nullptr;
    // The template's root may give no attributes of its own; its elements are built all the same.
    auto* element = new UIElement();
    builder->applyTemplateRootStyle(kTemplate, element);
    UILayout layout;
    builder->buildTemplate(element, layout, kTemplate);
    return element;
}

void ViewFactoryDefaultHeader::fillElement(const ViewFactoryRequest& request, UIElement* element) {
    ItemStyleOptions options;
    options.alternateRow = request.oddRow;
    options.alternateColumn = request.oddColumn;
    applyItemStyle(element, request.index, options, true);
    element->applyBindings(request.index);
}

} // namespace F2
