#include "engine/ui/models/ModelBase.h"

#include <unordered_map>

namespace F2 {

namespace {

std::unordered_map<std::string, std::shared_ptr<ModelBase>>& appModels() {
    static std::unordered_map<std::string, std::shared_ptr<ModelBase>> models;
    return models;
}

} // namespace

ModelIndex ModelIndex::sibling(int row, int column) const {
    if (row == m_row && column == m_column)
        return *this;
    if (!m_model)
        return ModelIndex();
    return m_model->sibling(row, column, *this);
}

ModelValue ModelIndex::data(std::string_view role) const {
    if (!m_model)
        return ModelValue();
    return m_model->data(*this, role);
}

void registerAppModel(const std::string& name, std::shared_ptr<ModelBase> model) {
    if (model)
        appModels()[name] = std::move(model);
    else
        appModels().erase(name);
}

std::shared_ptr<ModelBase> findAppModel(const std::string& name) {
    const auto it = appModels().find(name);
    return it == appModels().end() ? nullptr : it->second;
}

} // namespace F2
