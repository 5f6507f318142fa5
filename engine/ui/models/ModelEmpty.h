#pragma once

#include "engine/ui/models/ModelBase.h"

#include <memory>

namespace F2 {

// A model with no rows and no columns. One shared instance stands in wherever a proxy has no source.
class ModelEmpty final : public ModelBase {
public:
    static const std::shared_ptr<ModelEmpty>& instance();

    ModelIndex index(int, int, const ModelIndex& = ModelIndex()) const override { return ModelIndex(); }
    ModelValue data(const ModelIndex&, std::string_view) const override { return ModelValue(); }
    int rowCount(const ModelIndex& = ModelIndex()) const override { return 0; }
    int columnCount(const ModelIndex& = ModelIndex()) const override { return 0; }
};

} // namespace F2
