#pragma once

#include "engine/ui/models/ModelBase.h"

namespace F2 {

// The base of flat, one-level models.
class ModelList : public ModelBase {};

} // namespace F2
