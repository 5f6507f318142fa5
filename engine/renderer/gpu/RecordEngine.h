#pragma once

#include "engine/renderer/gpu/GpuStatus.h"
#include "engine/renderer/gpu/GpuTypes.h"
#include "engine/renderer/gpu/IGpuEngine.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace F2::renderer::gpu {

// The engine without pixels, for the back-ends' unit tests. Every call made
// on its objects becomes one line of its log, written as
//   "<call> <arguments> -> <STATUS> <new object>"  (calls that report)
//   "<call> <arguments>"                              (calls that do not)
// with objects named "<kind>#<n>" (tex, buf, srv, rtv, dsv, blend,
// depthstencil, rasterizer, sampler, vs, ps, layout, device, context,
// dxgidevice, adapter, factory, swapchain) and null as "null".
// Results are scripted: missing library or entry point, device creation
// failing per driver type, the highest feature level, format support and
// multisample quality, present results (reset, removal) and failures of any
// named call.
class RecordEngine : public IGpuEngine {
public:
    RecordEngine();
    ~RecordEngine() override;

    // Scripting. Calls are named as in the log ("createTexture2D", "present").
    void setLibraryMissing(bool missing);
    void setEntryPointMissing(bool missing);
    void failDeviceCreation(DriverType driverType, GpuStatus status);
    // Levels above this are not offered (default 11_0).
    void setMaxFeatureLevel(FeatureLevel level);
    void setFormatSupport(Format format, std::uint32_t support);
    void setMultisampleQualityLevels(Format format, std::uint32_t sampleCount, std::uint32_t levels);
    // Results of the next presents, in order; afterwards ok.
    void queuePresentResults(std::vector<GpuStatus> results);
    // From now on deviceRemovedReason answers this, and presents and creations
    // fail with deviceRemoved; ok restores the device.
    void setDeviceRemoved(GpuStatus reason);
    // The next `times` calls of that name fail with the status (-1: all).
    void failCall(std::string_view call, GpuStatus status, int times = 1);
    void setAdapterDescription(std::u16string description);
    // What resizeBuffers(0, 0) takes as the window's size.
    void setWindowSize(WindowHandle window, std::uint32_t width, std::uint32_t height);

    // The log.
    std::vector<std::string> log() const;
    void clearLog();
    // Lines that start with the prefix.
    std::vector<std::string> linesStartingWith(std::string_view prefix) const;
    std::size_t countStartingWith(std::string_view prefix) const;
    // Objects created and not yet destroyed (devices, resources, states, ...).
    int liveObjects() const;

    bool hasLibrary(std::string_view name) override;
    bool hasEntryPoint(std::string_view library, std::string_view name) override;
    GpuStatus createDevice(IGpuAdapter* adapter, DriverType driverType, std::uint32_t flags,
                           const FeatureLevel* levels, std::uint32_t levelCount, IGpuDevice** device,
                           FeatureLevel* level, IGpuDeviceContext** context) override;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

} // namespace F2::renderer::gpu
