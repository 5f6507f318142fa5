#include "engine/renderer/d3d9/D3D9SwapChain.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9Framebuffer.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/d3d9/D3D9Translate.h"
#include "engine/renderer/gpu/IGpu9.h"
#include "engine/renderer/gpu/IGpuUnknown.h"
#include "engine/renderer/gpu/SystemLibrary.h"

#include <thread>

namespace F2::renderer::windows {

namespace {

using gpu::GpuStatus;

constexpr std::int64_t kRefreshRate = 60;
constexpr std::chrono::milliseconds kLostDeviceWait{250};

struct DeviceTypeChoice {
    gpu::DeviceType9 type;
    const char* name;
};

constexpr DeviceTypeChoice kDeviceTypes[] = {
    {gpu::DeviceType9::HAL, "HAL"},
    {gpu::DeviceType9::REF, "REF"},
    {gpu::DeviceType9::SW, "SW"},
};

struct VertexProcessingChoice {
    std::uint32_t flag;
    const char* name;
};

constexpr VertexProcessingChoice kVertexProcessing[] = {
    {gpu::Create9::HARDWARE_VERTEXPROCESSING, "HARDWARE_VERTEX"},
    {gpu::Create9::MIXED_VERTEXPROCESSING, "MIXED_VERTEX"},
    {gpu::Create9::SOFTWARE_VERTEXPROCESSING, "SOFTWARE_VERTEX"},
};

} // namespace

D3D9SwapChain::D3D9SwapChain(gpu::WindowHandle window, ClientSizeFunction clientSize)
    : SwapChainCore(window, std::move(clientSize)) {
    m_library = loadSystemLibrary(gpu::kDevice9LibraryName);
    if (!m_library) {
        LogLine(true).append("{}", "Failed to load d3d9.dll");
        return;
    }
    m_create = reinterpret_cast<gpu::Create9Function>(m_library->procAddress(gpu::kCreate9EntryPoint));
    if (!m_create)
        LogLine(true).append("{}", "Failed to load Direct3DCreate9");
}

D3D9SwapChain::~D3D9SwapChain() {
    gpu::releaseGpu(m_gpuDevice);
    gpu::releaseGpu(m_direct3D);
    delete m_framebuffer;
    m_framebuffer = nullptr;
    delete m_device;
    m_device = nullptr;
    if (m_library)
        unloadSystemLibrary(m_library);
}

bool D3D9SwapChain::setSwapInterval(std::int32_t interval) {
    if (interval <= 0 || m_settings.swapInterval <= 0)
        return true;
    m_settings.swapInterval = interval;
    if (interval > 1)
        computeFramePeriod(kRefreshRate);
    return true;
}

void D3D9SwapChain::sleepFor(std::chrono::nanoseconds duration) {
    if (m_sleep)
        m_sleep(duration);
    else
        std::this_thread::sleep_for(duration);
}

bool D3D9SwapChain::init(const api::SwapChainSettings& settings) {
    if (m_device)
        return true;
    if (!m_create)
        return false;
    m_direct3D = m_create(gpu::kSdkVersion9);
    if (!m_direct3D) {
        LogLine(true) << "Cannot create Direct3D9 object";
        return false;
    }
    gpu::Format9 wanted = gpu::Format9::X8R8G8B8;
    if (settings.colorFormat == api::PixelFormat::RGBA8)
        wanted = gpu::Format9::A8R8G8B8;
    else if (settings.colorFormat == api::PixelFormat::RGB565)
        wanted = gpu::Format9::R5G6B5;
    const bool depth = settings.depthStencilFormat != api::PixelFormat::None;

    storeClientSize();
    m_parameters = {};
    m_parameters.backBufferWidth = static_cast<std::uint32_t>(m_width);
    m_parameters.backBufferHeight = static_cast<std::uint32_t>(m_height);
    m_parameters.backBufferFormat = wanted;
    m_parameters.backBufferCount = settings.bufferCount;
    m_parameters.multiSampleType = gpu::MultiSample9::NONE;
    m_parameters.multiSampleQuality = 0;
    m_parameters.swapEffect = gpu::SwapEffect9::DISCARD;
    m_parameters.deviceWindow = m_window;
    m_parameters.windowed = !settings.fullscreen;
    m_parameters.enableAutoDepthStencil = depth;
    m_parameters.autoDepthStencilFormat =
        depth ? D3D9::toFormat9(settings.depthStencilFormat) : gpu::Format9::UNKNOWN;
    m_parameters.flags = 0;
    m_parameters.fullScreenRefreshRateInHz = 0;
    m_parameters.presentationInterval =
        settings.swapInterval > 0 ? gpu::PresentInterval9::ONE : gpu::PresentInterval9::DEFAULT;
    m_settings.swapInterval = settings.swapInterval;
    if (settings.swapInterval > 1)
        computeFramePeriod(kRefreshRate);

    GpuStatus status = GpuStatus::fail;
    const char* typeName = "";
    const char* modeName = "";
    for (const DeviceTypeChoice& type : kDeviceTypes) {
        for (const VertexProcessingChoice& mode : kVertexProcessing) {
            if (settings.samples > 1) {
                m_parameters.multiSampleType = gpu::MultiSample9::NONE;
                std::uint32_t quality = 0;
                if (gpu::succeeded(m_direct3D->checkDeviceMultiSampleType(
                        0, type.type, m_parameters.backBufferFormat, false, gpu::MultiSample9::SAMPLES_4,
                        &quality))) {
                    m_parameters.multiSampleType = gpu::MultiSample9::SAMPLES_4;
                    if (quality > 1)
                        m_parameters.multiSampleQuality = 1;
                }
            }
            m_parameters.backBufferFormat = wanted;
            if (gpu::failed(m_direct3D->checkDeviceType(0, gpu::DeviceType9::HAL, wanted, wanted, false)))
                m_parameters.backBufferFormat = gpu::Format9::X8R8G8B8;
            status = m_direct3D->createDevice(0, type.type, m_window, mode.flag, &m_parameters, &m_gpuDevice);
            if (gpu::succeeded(status) && m_gpuDevice) {
                typeName = type.name;
                modeName = mode.name;
                break;
            }
            m_gpuDevice = nullptr;
        }
        if (m_gpuDevice)
            break;
    }
    if (!m_gpuDevice) {
        LogLine(true).append("Cannot initialize Direct3D9: {}", comErrorText(status));
        return false;
    }
    m_renderType = std::string("D3D9 ") + typeName + " " + modeName;
    if (m_parameters.multiSampleType == gpu::MultiSample9::SAMPLES_4)
        m_renderType += " MSAA";
    gpu::AdapterIdentifier9 identifier;
    if (const GpuStatus s = m_direct3D->getAdapterIdentifier(0, 0, &identifier); gpu::succeeded(s))
        m_renderName = identifier.description;
    else
        LogLine(true).append("Cannot get adapter identifier: {}", comErrorText(s));

    m_device = new D3D9::D3D9Device(m_direct3D, m_gpuDevice, m_parameters);
    m_framebuffer = new D3D9::D3D9Framebuffer(m_device);
    m_framebuffer->setSize(static_cast<std::uint32_t>(m_width), static_cast<std::uint32_t>(m_height));
    m_settings = settings;

    LogLine() << "Render type: " << m_renderType;
    LogLine() << "Render name: " << m_renderName;
    return true;
}

void D3D9SwapChain::pace() {
    std::int64_t now = steadyNowNs();
    const std::int64_t elapsed = now - m_lastPresentNs;
    if (elapsed > 0 && elapsed < m_framePeriodNs) {
        sleepFor(std::chrono::nanoseconds(m_framePeriodNs - elapsed));
        now = steadyNowNs();
    }
    m_lastPresentNs = now;
}

bool D3D9SwapChain::present(std::int32_t) {
    if (!m_gpuDevice || !m_device)
        return false;
    ++m_presentCount;
    if (m_resize) {
        m_resize = false;
        storeClientSize();
        m_parameters.backBufferWidth = static_cast<std::uint32_t>(m_width);
        m_parameters.backBufferHeight = static_cast<std::uint32_t>(m_height);
        return reset();
    }
    if (m_settings.swapInterval > 1)
        pace();
    if (gpu::succeeded(m_gpuDevice->present(m_window)))
        return true;
    switch (m_gpuDevice->testCooperativeLevel()) {
    case GpuStatus::deviceLost:
        sleepFor(kLostDeviceWait);
        return false;
    case GpuStatus::deviceNotReset:
        return reset();
    default:
        return false;
    }
}

bool D3D9SwapChain::reset() {
    // After a failed reset everything is released already: the next attempt does not tell anyone twice.
    if (!m_lostNotified) {
        m_device->notifyDeviceLost();
        m_framebuffer->releaseDeviceObjects();
        m_lostNotified = true;
    }
    if (gpu::failed(m_gpuDevice->reset(&m_parameters))) {
        LogLine(true) << "Cannot reset device";
        return false;
    }
    const auto [w, h] = clientSize();
    // A minimised window has no size: the stored one stays.
    if (w != 0 || h != 0) {
        m_width = w;
        m_height = h;
    }
    m_framebuffer->restoreDeviceObjects();
    m_device->notifyDeviceRestored();
    m_lostNotified = false;
    m_framebuffer->setSize(static_cast<std::uint32_t>(m_width), static_cast<std::uint32_t>(m_height));
    rebindWindowFramebuffer();
    return true;
}

} // namespace F2::renderer::windows

template class F2::renderer::shared::SwapChainCore<F2::renderer::D3D9::D3D9Backend>;
