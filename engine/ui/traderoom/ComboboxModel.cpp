#include "engine/ui/traderoom/ComboboxModel.h"

#include "engine/ui/forms/ComboBox.h"

namespace F2 {

ComboboxModel::~ComboboxModel() = default;

bool ComboboxModel::isAt(unsigned int index, New::ComboBox& comboBox) const {
    Dfc::ModelCollection* items = comboBox.items();
    if (!items || index >= items->size())
        return false;
    Dfc::ModelBase* const* entry = items->at(index);
    return entry && *entry == this;
}

bool ComboboxModel::isSelectedIn(New::ComboBox& comboBox) const {
    const std::vector<unsigned int>& selection = comboBox.validSelection();
    return !selection.empty() && isAt(selection.front(), comboBox);
}

} // namespace F2
