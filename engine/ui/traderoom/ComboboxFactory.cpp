#include "engine/ui/traderoom/ComboboxFactory.h"

#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/traderoom/ComboboxModel.h"

namespace F2 {

std::unique_ptr<Dfc::View> ComboboxFactory::create(Dfc::ModelBase* item, New::ItemsControl*) {
    auto view = std::make_unique<Dfc::View>();
    view->model = item;
    if (auto* model = dynamic_cast<ComboboxModel*>(item)) {
        fill(*model, *view, *m_comboBox);
        ThemeManager::instance()->applyStyle(view.get());
    }
    return view;
}

void ComboboxHeaderFactory::fill(ComboboxModel& model, Dfc::View& view, New::ComboBox& comboBox) {
    view.setName("comboboxHeaderRoot");
    model.buildHeader(view, comboBox);
}

void ComboboxItemFactory::fill(ComboboxModel& model, Dfc::View& view, New::ComboBox& comboBox) {
    view.setName("comboboxItemRoot");
    model.buildItem(view, comboBox);
}

} // namespace F2
