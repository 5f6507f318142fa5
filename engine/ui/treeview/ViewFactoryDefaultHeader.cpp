#include "engine/ui/treeview/ViewFactoryDefaultHeader.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/UIElement.h"

#include <string>

namespace F2 {

void applyTreeItemData(UIElement* element, const ModelIndex& index, bool oddRow, bool oddColumn,
                       bool selected, bool header) {
    if (!element || !index.isValid())
        return;
    const bool enabled = index.data("enabled").toBool(true);
    element->setStyleStateFlag(StyleRecord::Disabled, !enabled);
    const char* suffix = !enabled ? "_disabled" : selected ? "_selected" : "";
    auto read = [&](const std::string& role) {
        if (*suffix) {
            const ModelValue special = index.data(role + suffix);
            if (!special.isEmpty())
                return special.toString();
        }
        return index.data(role).toString();
    };
    std::string classes = read("classes");
    if (oddRow) {
        const std::string alt = index.data("alt_row_classes").toString();
        classes += alt.empty() ? "" : " " + alt;
    }
    if (oddColumn) {
        const std::string alt = index.data("alt_col_classes").toString();
        classes += alt.empty() ? "" : " " + alt;
    }
    if (!classes.empty() || !header)
        element->setClassesAttribute(classes);
    for (const std::string& attributes :
         {read("attributes"), oddRow ? index.data("alt_row_attributes").toString() : std::string(),
          oddColumn ? index.data("alt_col_attributes").toString() : std::string()}) {
        if (!attributes.empty())
            UIBuilder::instance()->applyAttributeText(element, attributes);
    }
}

void ViewFactoryDefaultHeader::updateElement(UIElement* element) {
    applyTreeItemData(element, m_context.index, m_context.oddRow, m_context.oddColumn, false, true);
    element->applyBindings(m_context.index);
}

} // namespace F2
