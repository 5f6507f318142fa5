#pragma once

#include "engine/renderer/api/Forward.h"

#include <cstdint>

namespace F2::renderer::api {

// Scripts pass other numbers too; the passes refuse those.
enum class ShaderType : std::uint32_t { vertex = 0, fragment = 1 };

} // namespace F2::renderer::api
