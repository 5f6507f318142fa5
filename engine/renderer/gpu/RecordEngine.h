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
// named call. The Direct3D 9 side writes its calls into the same log with the
// platform's names ("CreateTexture", "SetRenderState", "Present") and takes
// its scripted results under those names.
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
    // The next calls of that name answer these results in order, before any failCall.
    void queueCallResults(std::string_view call, std::vector<GpuStatus> results);
    // The Direct3D 9 side: a device of this type (and behaviour flags, 0 for any) cannot be
    // made; what its devices report as capabilities.
    void failDevice9Creation(DeviceType9 type, std::uint32_t behaviour, GpuStatus status);
    void setDeviceCaps9(const DeviceCaps9& caps);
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
    bool recordsCalls() const override;
    void recordCall(std::string line) override;
    GpuStatus scriptedResult(std::string_view call) override;
    GpuStatus device9Creation(DeviceType9 type, std::uint32_t behaviour) override;
    DeviceCaps9 deviceCaps9() override;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

} // namespace F2::renderer::gpu
