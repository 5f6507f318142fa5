// What Direct3DCreate9 answers: the object that makes devices over the installed engine.
#include "engine/renderer/gpu/Gpu9Device.h"
#include "engine/renderer/gpu/GpuLibrary.h"

namespace F2::renderer::gpu::gpu9 {

namespace {

DriverType driverType(DeviceType9 type) {
    switch (type) {
    case DeviceType9::HAL:
        return DriverType::hardware;
    case DeviceType9::REF:
        return DriverType::reference;
    case DeviceType9::SW:
        break;
    }
    return DriverType::software;
}

constexpr FeatureLevel kLevels[] = {FeatureLevel::level_9_3, FeatureLevel::level_9_2,
                                    FeatureLevel::level_9_1};

class Direct3D final : public IGpu9 {
public:
    explicit Direct3D(std::shared_ptr<IGpuEngine> engine)
        : m_engine(std::move(engine)) {}
    std::uint32_t addRef() override { return ++m_refs; }
    std::uint32_t release() override {
        const std::uint32_t n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

    GpuStatus checkDeviceMultiSampleType(std::uint32_t, DeviceType9, Format9 format, bool,
                                         MultiSample9 multiSample, std::uint32_t* qualityLevels) override {
        GpuStatus s = m_engine->scriptedResult("CheckDeviceMultiSampleType");
        const FormatInfo* info = formatInfo(format);
        std::uint32_t levels = 0;
        if (succeeded(s) && (!info || !probe()))
            s = GpuStatus::d3d9NotAvailable;
        if (succeeded(s)) {
            const std::uint32_t samples = multiSample == MultiSample9::SAMPLES_4 ? 4 : 1;
            if (failed(m_probe->checkMultisampleQualityLevels(info->format, samples, &levels)) || levels == 0)
                s = GpuStatus::d3d9NotAvailable;
        }
        if (qualityLevels)
            *qualityLevels = succeeded(s) ? levels : 0;
        note(fmt::format("CheckDeviceMultiSampleType {} {} -> {} {}", static_cast<std::uint32_t>(format),
                         static_cast<std::uint32_t>(multiSample), statusOf(s), levels));
        return s;
    }
    GpuStatus checkDeviceType(std::uint32_t, DeviceType9, Format9 adapterFormat, Format9 backBufferFormat,
                              bool) override {
        GpuStatus s = m_engine->scriptedResult("CheckDeviceType");
        const FormatInfo* info = formatInfo(backBufferFormat);
        if (succeeded(s) &&
            (!info || !info->display || !supports(info->format, FormatSupport::RENDER_TARGET)))
            s = GpuStatus::d3d9NotAvailable;
        note(fmt::format("CheckDeviceType {} {} -> {}", static_cast<std::uint32_t>(adapterFormat),
                         static_cast<std::uint32_t>(backBufferFormat), statusOf(s)));
        return s;
    }
    GpuStatus checkDeviceFormat(std::uint32_t, DeviceType9, Format9, std::uint32_t usage, ResourceType9,
                                Format9 format) override {
        GpuStatus s = m_engine->scriptedResult("CheckDeviceFormat");
        const FormatInfo* info = formatInfo(format);
        std::uint32_t needs = FormatSupport::TEXTURE2D;
        if (usage & Usage9::RENDERTARGET)
            needs |= FormatSupport::RENDER_TARGET;
        if (usage & Usage9::DEPTHSTENCIL)
            needs |= FormatSupport::DEPTH_STENCIL;
        // Depth formats are textures only for depth-stencil use.
        if (succeeded(s) &&
            (!info || info->depth != ((usage & Usage9::DEPTHSTENCIL) != 0) || !supports(info->format, needs)))
            s = GpuStatus::d3d9NotAvailable;
        note(fmt::format("CheckDeviceFormat {} usage=0x{:x} -> {}", static_cast<std::uint32_t>(format), usage,
                         statusOf(s)));
        return s;
    }
    GpuStatus createDevice(std::uint32_t, DeviceType9 type, WindowHandle focusWindow, std::uint32_t behaviour,
                           PresentParameters9* parameters, IGpu9Device** out) override {
        *out = nullptr;
        GpuStatus s = parameters ? m_engine->device9Creation(type, behaviour) : GpuStatus::d3d9InvalidCall;
        auto core = std::make_shared<DeviceCore>();
        core->engine = m_engine;
        core->records = m_engine->recordsCalls();
        if (succeeded(s))
            s = m_engine->createDevice(nullptr, driverType(type), 0, kLevels, std::size(kLevels),
                                       core->device.put(), nullptr, core->context.put());
        Device* device = nullptr;
        if (succeeded(s)) {
            device =
                new Device(core, parameters->deviceWindow ? parameters->deviceWindow : focusWindow, type);
            s = device->init(parameters);
            if (failed(s)) {
                device->release();
                device = nullptr;
            }
        }
        *out = device;
        note(fmt::format("CreateDevice {} 0x{:x} {}x{} format={} samples={} -> {} {}",
                         static_cast<std::uint32_t>(type), behaviour,
                         parameters ? parameters->backBufferWidth : 0,
                         parameters ? parameters->backBufferHeight : 0,
                         parameters ? static_cast<std::uint32_t>(parameters->backBufferFormat) : 0,
                         parameters ? static_cast<std::uint32_t>(parameters->multiSampleType) : 0,
                         statusOf(s), nameOf(device)));
        return s;
    }
    GpuStatus getAdapterIdentifier(std::uint32_t, std::uint32_t, AdapterIdentifier9* identifier) override {
        GpuStatus s = m_engine->scriptedResult("GetAdapterIdentifier");
        AdapterDesc desc;
        if (succeeded(s) && !probe())
            s = GpuStatus::d3d9InvalidCall;
        if (succeeded(s)) {
            GpuRef<IGpuDxgiDevice> dxgi;
            GpuRef<IGpuAdapter> adapter;
            s = m_probe->queryDxgiDevice(dxgi.put());
            if (succeeded(s))
                s = dxgi->getAdapter(adapter.put());
            if (succeeded(s))
                s = adapter->getDesc(&desc);
        }
        if (succeeded(s) && identifier) {
            *identifier = {};
            for (std::size_t i = 0; i < 127 && desc.description[i]; ++i)
                identifier->description[i] = static_cast<char>(desc.description[i] & 0x7F);
            identifier->vendorId = desc.vendorId;
            identifier->deviceId = desc.deviceId;
        }
        note(fmt::format("GetAdapterIdentifier -> {}", statusOf(s)));
        return s;
    }

private:
    ~Direct3D() = default;

    // A device of the engine below that answers format questions before and beside the real one.
    IGpuDevice* probe() {
        if (!m_probe)
            m_engine->createDevice(nullptr, DriverType::hardware, 0, kLevels, std::size(kLevels),
                                   m_probe.put(), nullptr, nullptr);
        return m_probe.get();
    }
    bool supports(Format format, std::uint32_t needs) {
        std::uint32_t support = 0;
        return probe() && succeeded(m_probe->checkFormatSupport(format, &support)) &&
               (support & needs) == needs;
    }
    void note(std::string line) {
        if (m_engine->recordsCalls())
            m_engine->recordCall(std::move(line));
    }

    std::shared_ptr<IGpuEngine> m_engine;
    GpuRef<IGpuDevice> m_probe;
    std::atomic<std::uint32_t> m_refs{1};
};

} // namespace

} // namespace F2::renderer::gpu::gpu9

namespace F2::renderer::gpu {

IGpu9* createGpu9(std::uint32_t sdkVersion) {
    auto engine = currentGpuEngine();
    if (sdkVersion != kSdkVersion9 || !engine)
        return nullptr;
    return new gpu9::Direct3D(std::move(engine));
}

} // namespace F2::renderer::gpu
