#include "engine/renderer/d3d11/D3D11SwapChain.h"

#include "engine/base/LogLine.h"
#include "engine/base/Logger.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11Framebuffer.h"
#include "engine/renderer/d3d11/D3D11StateCache.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/gpu/IGpuSwapChain.h"
#include "engine/renderer/gpu/IGpuUnknown.h"
#include "engine/renderer/gpu/SystemLibrary.h"

#include <chrono>
#include <fmt/format.h>
#include <limits>
#include <thread>

namespace F2::renderer::windows {

namespace {

using gpu::GpuStatus;

constexpr std::uint32_t kRefreshRate = 60;

void sleepUntilNs(std::int64_t deadlineNs) {
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadlineNs)));
}

struct DriverChoice {
    gpu::DriverType type;
    const char* name;
};

constexpr DriverChoice kDrivers[] = {
    {gpu::DriverType::hardware, "HARD"},
    {gpu::DriverType::warp, "WARP"},
    {gpu::DriverType::reference, "REF"},
};

constexpr gpu::FeatureLevel kFeatureLevels[] = {
    gpu::FeatureLevel::level_11_1, gpu::FeatureLevel::level_11_0, gpu::FeatureLevel::level_10_1,
    gpu::FeatureLevel::level_10_0, gpu::FeatureLevel::level_9_3,  gpu::FeatureLevel::level_9_2,
    gpu::FeatureLevel::level_9_1,
};

} // namespace

D3D11SwapChain::D3D11SwapChain(gpu::WindowHandle window, ClientSizeFunction clientSize)
    : SwapChainCore(window, std::move(clientSize)) {
    m_library = loadSystemLibrary(gpu::kDeviceLibraryName);
    if (!m_library) {
        LogLine().append("{}", "Failed to load d3d11.dll");
        return;
    }
    m_createDevice =
        reinterpret_cast<gpu::CreateDeviceFunction>(m_library->procAddress(gpu::kCreateDeviceEntryPoint));
    if (!m_createDevice)
        LogLine(true).append("{}", "Failed to load D3D11CreateDevice");
}

D3D11SwapChain::~D3D11SwapChain() {
    delete m_framebuffer;
    m_framebuffer = nullptr;
    gpu::releaseGpu(m_swapChain);
    delete m_device;
    m_device = nullptr;
    // An additional swap chain borrows these from its primary. A failed init leaves them behind too.
    if (!m_sharedDevice) {
        gpu::releaseGpu(m_context);
        gpu::releaseGpu(m_gpuDevice);
        gpu::releaseGpu(m_factory);
        gpu::releaseGpu(m_adapter);
        gpu::releaseGpu(m_dxgiDevice);
    }
    if (m_library)
        unloadSystemLibrary(m_library);
}

std::uint32_t D3D11SwapChain::bufferCount() const {
    return m_desc.bufferCount;
}

void D3D11SwapChain::updateFramePeriod() {
    const std::uint32_t numerator = m_desc.bufferDesc.refreshRate.numerator;
    computeFramePeriod(numerator ? numerator : kRefreshRate);
}

bool D3D11SwapChain::setSwapInterval(std::int32_t interval) {
    m_settings.swapInterval = interval;
    if (interval > 1)
        updateFramePeriod();
    return true;
}

std::int32_t D3D11SwapChain::swapInterval() const {
    return m_frameDelay ? 0 : m_settings.swapInterval;
}

bool D3D11SwapChain::init(const api::SwapChainSettings& settings) {
    if (m_device)
        return true;
    if (!m_createDevice)
        return false;
    m_settings = settings;

    GpuStatus status = GpuStatus::fail;
    gpu::FeatureLevel level = gpu::FeatureLevel::unknown;
    const char* driverName = "";
    for (const DriverChoice& driver : kDrivers) {
        status = m_createDevice(nullptr, driver.type, nullptr, 0, kFeatureLevels,
                                static_cast<std::uint32_t>(std::size(kFeatureLevels)), gpu::kSdkVersion,
                                &m_gpuDevice, &level, &m_context);
        if (gpu::succeeded(status)) {
            driverName = driver.name;
            break;
        }
    }
    if (!m_gpuDevice || !m_context) {
        getLogger().error("Cannot initialize Direct3D 11: {}", comErrorText(status));
        gpu::releaseGpu(m_context);
        gpu::releaseGpu(m_gpuDevice);
        return false;
    }
    if (const GpuStatus reason = m_gpuDevice->deviceRemovedReason(); gpu::failed(reason))
        getLogger().error("Direct3D 11 GetDeviceRemovedReason: {}", comErrorText(reason));

    storeClientSize();

    gpu::Format format = gpu::Format::R8G8B8A8_UNORM;
    if (settings.colorFormat == api::PixelFormat::RGB565) {
        std::uint32_t support = 0;
        if (gpu::succeeded(m_gpuDevice->checkFormatSupport(gpu::Format::B5G6R5_UNORM, &support)) &&
            (support & gpu::FormatSupport::RENDER_TARGET))
            format = gpu::Format::B5G6R5_UNORM;
    }

    std::uint32_t qualityLevels = 0;
    const bool msaaQuery =
        gpu::succeeded(m_gpuDevice->checkMultisampleQualityLevels(format, 4, &qualityLevels));
    const std::uint32_t sampleCount = msaaQuery && settings.samples > 1 && qualityLevels != 0 ? 4 : 1;

    m_desc = gpu::SwapChainDesc{};
    m_desc.bufferDesc.width = static_cast<std::uint32_t>(m_width);
    m_desc.bufferDesc.height = static_cast<std::uint32_t>(m_height);
    m_desc.bufferDesc.refreshRate = {kRefreshRate, 1};
    m_desc.bufferDesc.format = format;
    m_desc.bufferDesc.scanlineOrdering = 0;
    m_desc.bufferDesc.scaling = 0;
    m_desc.sampleDesc = {sampleCount, 0};
    m_desc.bufferUsage = gpu::kUsageRenderTargetOutput;
    m_desc.bufferCount = 2;
    m_desc.outputWindow = m_window;
    m_desc.windowed = !settings.fullscreen;
    m_desc.swapEffect = gpu::SwapEffect::DISCARD;
    m_desc.flags = gpu::SwapChainFlag::ALLOW_MODE_SWITCH;

    status = m_gpuDevice->queryDxgiDevice(&m_dxgiDevice);
    if (gpu::failed(status) || !m_dxgiDevice) {
        getLogger().error("Cannot QueryInterface IDXGIDevice: {}", comErrorText(status));
        return false;
    }
    status = m_dxgiDevice->getAdapter(&m_adapter);
    if (gpu::failed(status) || !m_adapter) {
        getLogger().error("Cannot GetAdapter IDXGIAdapter: {}", comErrorText(status));
        return false;
    }
    gpu::AdapterDesc adapterDesc;
    if (gpu::succeeded(m_adapter->getDesc(&adapterDesc))) {
        std::string name;
        for (char16_t unit : adapterDesc.description) {
            if (unit == 0)
                break;
            name.push_back(static_cast<char>(unit & 0xFF));
        }
        m_renderName = name;
    }
    status = m_adapter->getParent(&m_factory);
    if (gpu::failed(status) || !m_factory) {
        getLogger().error("Cannot GetParent IDXGIFactory: {}", comErrorText(status));
        return false;
    }
    status = m_factory->createSwapChain(m_gpuDevice, &m_desc, &m_swapChain);
    if (gpu::failed(status) || !m_swapChain) {
        getLogger().error("Cannot Create SwapChain: {}", comErrorText(status));
        return false;
    }
    if (gpu::failed(m_factory->makeWindowAssociation(m_window, gpu::WindowAssociation::NO_ALT_ENTER)))
        LogLine(true).append("{}", "Cannot disable DXGI_MWA_NO_ALT_ENTER");

    if (m_settings.swapInterval > 1)
        updateFramePeriod();

    const auto levelValue = static_cast<std::uint32_t>(level);
    m_renderType =
        fmt::format("D3D11 {} Feature Level {}.{}", driverName, levelValue >> 12, (levelValue >> 8) & 15);
    if (sampleCount > 1)
        m_renderType += " MSAA";

    m_device = new D3D11::D3D11Device(m_gpuDevice, m_context, m_swapChain);
    if (m_settings.depthBuffer != 0)
        m_settings.depthStencilFormat = api::PixelFormat::Depth24Stencil8;
    m_framebuffer =
        new D3D11::D3D11Framebuffer(m_device, m_swapChain, static_cast<std::uint32_t>(m_width),
                                    static_cast<std::uint32_t>(m_height), m_settings.depthStencilFormat);

    LogLine() << "Render type: " << m_renderType;
    LogLine() << "Render name: " << m_renderName;
    return true;
}

bool D3D11SwapChain::initShared(api::ISwapChain* primary) {
    auto* main = dynamic_cast<D3D11SwapChain*>(primary);
    if (!m_createDevice || m_swapChain || !main || !main->m_gpuDevice || !main->m_device)
        return false;
    storeClientSize();
    m_gpuDevice = main->m_gpuDevice;
    m_context = main->m_context;
    m_factory = main->m_factory;
    m_sharedDevice = main->m_device;
    m_renderType = main->m_renderType;
    m_renderName = main->m_renderName;

    m_desc = main->m_desc;
    m_desc.bufferDesc.width = static_cast<std::uint32_t>(m_width);
    m_desc.bufferDesc.height = static_cast<std::uint32_t>(m_height);
    m_desc.outputWindow = m_window;
    m_desc.windowed = true;

    const GpuStatus status = m_factory->createSwapChain(m_gpuDevice, &m_desc, &m_swapChain);
    if (gpu::failed(status) || !m_swapChain) {
        getLogger().error("Cannot create additional SwapChain: {}", comErrorText(status));
        return false;
    }
    m_framebuffer = new D3D11::D3D11Framebuffer(
        m_sharedDevice, m_swapChain, static_cast<std::uint32_t>(m_width),
        static_cast<std::uint32_t>(m_height), main->m_settings.depthStencilFormat);
    return true;
}

void D3D11SwapChain::pace() {
    std::int64_t now = steadyNowNs();
    if (m_frameDelay) {
        const std::int64_t delayUs = m_frameDelay();
        if (delayUs > 0) {
            const std::int64_t maxNs = std::numeric_limits<std::int64_t>::max();
            const std::int64_t delayNs = delayUs > maxNs / 1000 ? maxNs : delayUs * 1000;
            const std::int64_t deadline = now > maxNs - delayNs ? maxNs : now + delayNs;
            sleepUntilNs(deadline);
        }
        return;
    }
    if (m_settings.swapInterval > 1) {
        const std::int64_t elapsed = now - m_lastPresentNs;
        if (elapsed > 0 && elapsed < m_framePeriodNs) {
            sleepUntilNs(now + (m_framePeriodNs - elapsed));
            now = steadyNowNs();
        }
        m_lastPresentNs = now;
    }
}

void D3D11SwapChain::rebuildBuffers() {
    m_context->omSetRenderTargets(0, nullptr, nullptr);
    m_framebuffer->releaseDeviceObjects();
    m_swapChain->resizeBuffers(0, 0, 0, gpu::Format::UNKNOWN, 0);
    m_framebuffer->restoreDeviceObjects();
}

void D3D11SwapChain::resizeBuffers() {
    m_resize = false;
    storeClientSize();
    m_framebuffer->setSize(static_cast<std::uint32_t>(m_width), static_cast<std::uint32_t>(m_height));
    rebuildBuffers();
}

void D3D11SwapChain::presentShared() {
    if (m_resize) {
        resizeBuffers();
        return;
    }
    if (m_swapChain->present(0, 0) == GpuStatus::deviceReset)
        rebuildBuffers();
}

bool D3D11SwapChain::present(std::int32_t) {
    if (!m_swapChain || !m_framebuffer)
        return true;
    if (!m_device) {
        presentShared();
        return true;
    }
    pace();
    ++m_presentCount;
    if (m_resize) {
        resizeBuffers();
    } else {
        const std::uint32_t sync = m_settings.swapInterval != 0 && !m_frameDelay ? 1 : 0;
        if (m_swapChain->present(sync, 0) != GpuStatus::deviceReset)
            return true;
        m_device->notifyDeviceLost();
        rebuildBuffers();
        m_device->notifyDeviceRestored();
    }
    rebindWindowFramebuffer();
    return true;
}

} // namespace F2::renderer::windows

template class F2::renderer::shared::SwapChainCore<F2::renderer::D3D11::D3D11Backend>;
