#include "engine/ui/models/ModelEmpty.h"

namespace F2 {

const std::shared_ptr<ModelEmpty>& ModelEmpty::instance() {
    static const std::shared_ptr<ModelEmpty> shared = std::make_shared<ModelEmpty>();
    return shared;
}

} // namespace F2
