#pragma once

#include "engine/renderer/gpu/GpuStatus.h"
#include "engine/renderer/gpu/GpuTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace F2::renderer::gpu {

class IGpu9;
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

// The Direct3D 9 entry point (IGpu9.h), found under kCreate9EntryPoint in kDevice9LibraryName.
// Null when the SDK version is not kSdkVersion9 or no engine is installed.
using Create9Function = IGpu9* (*)(std::uint32_t sdkVersion);

inline constexpr std::string_view kDevice9LibraryName = "d3d9.dll";
inline constexpr std::string_view kCreate9EntryPoint = "Direct3DCreate9";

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

// The Direct3D 9 entry point itself (Gpu9.cpp); its objects use the engine installed now.
IGpu9* createGpu9(std::uint32_t sdkVersion);

} // namespace F2::renderer::gpu
