#pragma once

#include "engine/renderer/api/Forward.h"

#include <string>

namespace F2::renderer::shared {

// The effective definitions of one shader of a pass: the effect's, then the pass's, then the
// shader's; a later pair of an existing name replaces its value in place.
api::EffectDefinitions mergeDefinitions(const api::EffectDefinitions& effect,
                                        const api::EffectDefinitions& pass,
                                        const api::EffectDefinitions& shader);

// Equal pairs, in order or in another order.
bool sameDefinitions(const api::EffectDefinitions& a, const api::EffectDefinitions& b);

// "NAME" or "NAME=value" joined by ";".
std::string definitionsText(const api::EffectDefinitions& definitions);

// The pack file of a shader variant: the path itself without definitions, else the path's
// folder, the upper-case hex SHA-1 of "<file name>;<definitions text>" and the extension.
std::string shaderVariantPath(const std::string& path, const api::EffectDefinitions& definitions);

} // namespace F2::renderer::shared
