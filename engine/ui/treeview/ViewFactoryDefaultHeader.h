#pragma once

#include "engine/ui/itemviews/ViewFactoryDefault.h"

namespace F2 {

// The tree's factory of header cells whose header data names no template: plain elements filled from the
// layout template "modelview_header_left" (its root's attributes and all its elements), given the header
// index's item style without default classes or attributes (the element keeps its own when the data gives
// none) and bound to the index. The template decides sizes and alignment.
class ViewFactoryDefaultHeader : public ViewFactoryTemplate {
public:
    static constexpr const char* kTemplate = "modelview_header_left";

    ViewFactoryDefaultHeader()
        : ViewFactoryTemplate(kTemplate) {}
    const std::string& name() const override;

protected:
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override;
    UIElement* newElement() override;
};

} // namespace F2
