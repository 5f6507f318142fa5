#pragma once

#include "engine/ui/itemviews/ViewFactoryBase.h"

namespace F2::combobox {

// The closed combo box's item: a left-aligned text button filling the header.
class HeaderDefaultFactory : public ViewFactoryBase {
protected:
    UIElement* newElement() override;
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override;
};

// A drop-down row: a text button on a plain background at least as wide as the list, styled as selected
// when the list's selection holds its item.
class ListDefaultFactory : public ViewFactoryBase {
protected:
    UIElement* newElement() override;
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override;
};

} // namespace F2::combobox
