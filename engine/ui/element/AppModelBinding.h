#pragma once

#include "engine/base/Signal.h"
#include "engine/text/ModelValue.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/models/ModelBase.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {

// An element's model binding: attribute values that name model data, the row they are bound to, and named
// values that stand in for roles the row does not provide.
class UIElement::AppModelBinding {
public:
    explicit AppModelBinding(UIElement* owner);
    ~AppModelBinding();

    void setBinding(const std::string& attribute, std::shared_ptr<const IMarkupValue> value);
    void removeBinding(std::string_view attribute);
    bool hasBinding(std::string_view attribute) const;
    void setValue(const std::string& role, ModelValue value);
    void bind(const ModelIndex& index, bool subscribe);
    void unsubscribe();
    // Evaluates the bindings of the owner's subtree for the index.
    void apply(const ModelIndex& index);

    const ModelIndex& boundIndex() const { return m_bound; }
    bool subscribed() const { return m_connection != nullptr; }

private:
    // One row and column: the bound row's data, the named values as defaults.
    class DefaultRolesModel final : public ModelBase {
    public:
        explicit DefaultRolesModel(AppModelBinding& binding)
            : m_binding(binding) {}
        ModelIndex make(const ModelIndex& source);
        ModelIndex index(int row, int column, const ModelIndex& parent) const override;
        ModelIndex sibling(int row, int column, const ModelIndex& index) const override;
        int rowCount(const ModelIndex&) const override { return 1; }
        int columnCount(const ModelIndex&) const override { return 1; }
        ModelValue data(const ModelIndex& index, std::string_view role) const override;

    private:
        AppModelBinding& m_binding;
    };

    void dataChanged(const ModelIndex& topLeft, const ModelIndex& bottomRight);

    UIElement* m_owner;
    std::unordered_map<std::string, std::shared_ptr<const IMarkupValue>> m_bindings;
    ModelIndex m_bound;
    std::shared_ptr<callback<void(const ModelIndex&, const ModelIndex&)>> m_connection;
    DefaultRolesModel m_model;
    std::unordered_map<std::string, ModelValue> m_values;
    std::vector<ModelIndex> m_scratch;
};

} // namespace F2
