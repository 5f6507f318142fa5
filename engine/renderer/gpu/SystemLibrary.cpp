#include "engine/renderer/gpu/SystemLibrary.h"

#include "engine/base/Logger.h"

namespace F2::renderer {

gpu::GpuLibrary* loadSystemLibrary(std::string_view name) {
    gpu::GpuLibrary* library = gpu::GpuLibrary::load(name);
    if (!library)
        getLogger().error("Cannot find and load '{}'", name);
    return library;
}

void unloadSystemLibrary(gpu::GpuLibrary* library) {
    gpu::GpuLibrary::unload(library);
}

std::string comErrorText(gpu::GpuStatus status) {
    std::string text = gpu::statusText(status);
    if (text.size() > 1 && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
    }
    return text;
}

} // namespace F2::renderer
