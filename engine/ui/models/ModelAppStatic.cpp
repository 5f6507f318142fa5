#include "engine/ui/models/ModelAppStatic.h"

#include <string>
#include <unordered_map>

namespace F2 {

namespace {

// The platform kind of this program is the desktop one, never the mobile web.
constexpr bool kWebMobile = false;

std::unordered_map<std::string, std::shared_ptr<ModelBase>>& appModels() {
    static std::unordered_map<std::string, std::shared_ptr<ModelBase>> models = [] {
        std::unordered_map<std::string, std::shared_ptr<ModelBase>> made;
        made.max_load_factor(1.0f);
        made.emplace("static", std::make_shared<ModelAppStatic>());
        return made;
    }();
    return models;
}

} // namespace

ModelIndex ModelAppBase::index(int, int, const ModelIndex&) const {
    return createIndex(0, 0);
}

ModelValue ModelAppBase::data(const ModelIndex&, std::string_view role) const {
    if (role.empty())
        return ModelValue();
    return valueForRole(role);
}

ModelValue ModelAppStatic::valueForRole(std::string_view role) const {
    if (role == "web_mobile")
        return ModelValue(kWebMobile);
    return ModelValue();
}

void registerAppModel(const std::string& name, std::shared_ptr<ModelBase> model) {
    if (model)
        appModels().emplace(name, std::move(model));
    else
        appModels().erase(name);
}

std::shared_ptr<ModelBase> findAppModel(const std::string& name) {
    const auto it = appModels().find(name);
    return it == appModels().end() ? nullptr : it->second;
}

} // namespace F2
