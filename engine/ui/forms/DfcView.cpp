#include "engine/ui/forms/DfcView.h"

namespace F2::Dfc {

View::View() {
    registerTrackedDrawing<View>();
}

View::~View() = default;

ViewFactory::~ViewFactory() = default;

std::unique_ptr<View> ViewFactory::create(ModelBase* item, New::ItemsControl*) {
    auto view = std::make_unique<View>();
    view->model = item;
    return view;
}

} // namespace F2::Dfc
