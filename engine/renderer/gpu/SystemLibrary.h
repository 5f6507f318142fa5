#pragma once

#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/GpuStatus.h"

#include <string>
#include <string_view>

namespace F2::renderer {

// Loads a graphics library of the system; null, logged, when it is not there.
gpu::GpuLibrary* loadSystemLibrary(std::string_view name);
void unloadSystemLibrary(gpu::GpuLibrary* library);

// The system's text for a result code, without a trailing line end.
std::string comErrorText(gpu::GpuStatus status);

} // namespace F2::renderer
