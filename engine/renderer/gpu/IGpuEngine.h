#pragma once

#include "engine/renderer/gpu/Gpu9Types.h"
#include "engine/renderer/gpu/GpuStatus.h"
#include "engine/renderer/gpu/GpuTypes.h"

#include <memory>
#include <string>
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

    // The Direct3D 9 side (IGpu9.h) is built over createDevice; these let an engine log its
    // calls and script what the platform would answer. The defaults log nothing and answer as
    // a working shader-model-3 device does.
    virtual bool recordsCalls() const { return false; }
    // One line of the Direct3D 9 side ("SetRenderState ALPHABLENDENABLE 1 -> S_OK").
    virtual void recordCall(std::string line) {}
    // The result scripted for the next call of that name ("Present", "Reset", ...), ok for none.
    virtual GpuStatus scriptedResult(std::string_view call) { return GpuStatus::ok; }
    virtual GpuStatus device9Creation(DeviceType9 type, std::uint32_t behaviour) { return GpuStatus::ok; }
    virtual DeviceCaps9 deviceCaps9() { return DeviceCaps9{}; }
};

// The engine used from now on by libraries loaded afterwards (null: none,
// every library is missing).
void installGpuEngine(std::shared_ptr<IGpuEngine> engine);
std::shared_ptr<IGpuEngine> currentGpuEngine();

} // namespace F2::renderer::gpu
