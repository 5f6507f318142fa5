#pragma once

#include "engine/ui/models/ModelBase.h"

#include <string_view>

namespace F2 {

// A single-cell model that exposes application-wide facts to markup: every index is the cell (0, 0) and
// data answers the value of the role's name.
class ModelAppBase : public ModelBase {
public:
    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelValue data(const ModelIndex& index, std::string_view role) const override;
    ModelIndex parent(const ModelIndex&) const override { return ModelIndex(); }
    int rowCount(const ModelIndex& = ModelIndex()) const override { return 1; }
    int columnCount(const ModelIndex& = ModelIndex()) const override { return 1; }
    virtual ModelValue valueForRole(std::string_view role) const = 0;
};

// The application model "static": "web_mobile" tells whether the program runs on the mobile web
// platform (never, here).
class ModelAppStatic final : public ModelAppBase {
public:
    ModelValue valueForRole(std::string_view role) const override;
};

} // namespace F2
