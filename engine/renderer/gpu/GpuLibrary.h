#pragma once

#include "engine/renderer/gpu/GpuStatus.h"
#include "engine/renderer/gpu/GpuTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace F2::renderer::gpu {

class IGpuAdapter;
class IGpuDevice;
class IGpuDeviceContext;
class IGpuEngine;

using ProcAddress = void (*)();

// The create-device entry point, as found by GpuLibrary::procAddress under
// kCreateDeviceEntryPoint and cast to this type. adapter and software may be
// null; device, level and context may be null to only test for support.
using CreateDeviceFunction = GpuStatus (*)(IGpuAdapter* adapter, DriverType driverType, void* software,
                                           std::uint32_t flags, const FeatureLevel* levels,
                                           std::uint32_t levelCount, std::uint32_t sdkVersion,
                                           IGpuDevice** device, FeatureLevel* level,
                                           IGpuDeviceContext** context);

inline constexpr std::string_view kDeviceLibraryName = "d3d11.dll";
inline constexpr std::string_view kCreateDeviceEntryPoint = "D3D11CreateDevice";

// A GPU library loaded at run time from the installed engine.
class GpuLibrary {
public:
    // Null when the engine has no such library (or no engine is installed).
    static GpuLibrary* load(std::string_view name);
    static void unload(GpuLibrary* library);

    // Null when the library has no such entry point.
    ProcAddress procAddress(std::string_view name) const;
    const std::string& name() const { return m_name; }

private:
    GpuLibrary(std::string name, std::shared_ptr<IGpuEngine> engine);

    std::string m_name;
    std::shared_ptr<IGpuEngine> m_engine;
};

// The entry point itself; it forwards to the engine installed when it is called.
GpuStatus createGpuDevice(IGpuAdapter* adapter, DriverType driverType, void* software, std::uint32_t flags,
                          const FeatureLevel* levels, std::uint32_t levelCount, std::uint32_t sdkVersion,
                          IGpuDevice** device, FeatureLevel* level, IGpuDeviceContext** context);

} // namespace F2::renderer::gpu
