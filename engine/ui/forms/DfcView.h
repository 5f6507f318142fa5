#pragma once

#include "engine/ui/element/UIElement.h"

#include <memory>

namespace F2::New {
class ItemsControl;
}

namespace F2::Dfc {

class ModelBase;

// An element that shows one item of a Dfc collection.
class View : public UIElement {
public:
    View();
    ~View() override;

    ModelBase* model = nullptr;
};

// Makes the views of a list control's items. A caller that does not keep the view deletes it.
class ViewFactory {
public:
    virtual ~ViewFactory();
    // A plain view of the item; the owner is the control that asks.
    virtual std::unique_ptr<View> create(ModelBase* item, New::ItemsControl* owner);
};

} // namespace F2::Dfc
