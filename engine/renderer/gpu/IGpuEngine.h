#pragma once

#include "engine/renderer/gpu/GpuStatus.h"
#include "engine/renderer/gpu/GpuTypes.h"

#include <memory>
#include <string_view>

namespace F2::renderer::gpu {

class IGpuAdapter;
class IGpuDevice;
class IGpuDeviceContext;

// What answers GpuLibrary and the create-device entry point: the GL engine
// (pixels) or the record engine (a log and scripted results).
class IGpuEngine {
public:
    virtual ~IGpuEngine() = default;
    virtual bool hasLibrary(std::string_view name) = 0;
    virtual bool hasEntryPoint(std::string_view library, std::string_view name) = 0;
    virtual GpuStatus createDevice(IGpuAdapter* adapter, DriverType driverType, std::uint32_t flags,
                                   const FeatureLevel* levels, std::uint32_t levelCount, IGpuDevice** device,
                                   FeatureLevel* level, IGpuDeviceContext** context) = 0;
};

// The engine used from now on by libraries loaded afterwards (null: none,
// every library is missing).
void installGpuEngine(std::shared_ptr<IGpuEngine> engine);
std::shared_ptr<IGpuEngine> currentGpuEngine();

} // namespace F2::renderer::gpu
