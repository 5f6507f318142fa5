#pragma once

#include "engine/ui/treeview/TreeCellFactory.h"

namespace F2 {

// The tree's factory of header cells whose header data names no template: cells built from the layout
// template "modelview_header_left", given the header index's item data in header form (no default classes
// or attributes) and bound to it. The template decides sizes and alignment.
class ViewFactoryDefaultHeader : public TreeCellFactoryTemplate {
public:
    static constexpr const char* kTemplate = "modelview_header_left";

    ViewFactoryDefaultHeader()
        : TreeCellFactoryTemplate(kTemplate) {}
    std::string name() const override { return {}; }
    void updateElement(UIElement* element) override;
};

// The item data roles of an index applied to an element: "classes" and "attributes" and their "_selected",
// "_disabled", "alt_row_" and "alt_col_" forms, by the item's state. In header form an index without such
// data leaves the element's classes as they are.
void applyTreeItemData(UIElement* element, const ModelIndex& index, bool oddRow, bool oddColumn,
                       bool selected, bool header);

} // namespace F2
