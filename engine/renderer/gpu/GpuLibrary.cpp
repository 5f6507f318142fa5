#include "engine/renderer/gpu/GpuLibrary.h"

#include "engine/renderer/gpu/IGpuEngine.h"

#include <mutex>

namespace F2::renderer::gpu {

namespace {
std::mutex g_engineMutex;
std::shared_ptr<IGpuEngine> g_engine;
} // namespace

void installGpuEngine(std::shared_ptr<IGpuEngine> engine) {
    std::lock_guard lock(g_engineMutex);
    g_engine = std::move(engine);
}

std::shared_ptr<IGpuEngine> currentGpuEngine() {
    std::lock_guard lock(g_engineMutex);
    return g_engine;
}

GpuLibrary::GpuLibrary(std::string name, std::shared_ptr<IGpuEngine> engine)
    : m_name(std::move(name))
    , m_engine(std::move(engine)) {}

GpuLibrary* GpuLibrary::load(std::string_view name) {
    auto engine = currentGpuEngine();
    if (!engine || !engine->hasLibrary(name))
        return nullptr;
    return new GpuLibrary(std::string(name), std::move(engine));
}

void GpuLibrary::unload(GpuLibrary* library) {
    delete library;
}

ProcAddress GpuLibrary::procAddress(std::string_view name) const {
    ProcAddress entry = nullptr;
    if (m_name == kDeviceLibraryName && name == kCreateDeviceEntryPoint)
        entry = reinterpret_cast<ProcAddress>(&createGpuDevice);
    else if (m_name == kDevice9LibraryName && name == kCreate9EntryPoint)
        entry = reinterpret_cast<ProcAddress>(&createGpu9);
    return entry && m_engine->hasEntryPoint(m_name, name) ? entry : nullptr;
}

GpuStatus createGpuDevice(IGpuAdapter* adapter, DriverType driverType, void* /*software*/,
                          std::uint32_t flags, const FeatureLevel* levels, std::uint32_t levelCount,
                          std::uint32_t sdkVersion, IGpuDevice** device, FeatureLevel* level,
                          IGpuDeviceContext** context) {
    if (device)
        *device = nullptr;
    if (context)
        *context = nullptr;
    if (sdkVersion != kSdkVersion || (levels == nullptr) != (levelCount == 0))
        return GpuStatus::invalidArg;
    auto engine = currentGpuEngine();
    if (!engine)
        return GpuStatus::fail;
    static constexpr FeatureLevel kDefaultLevels[] = {FeatureLevel::level_11_0, FeatureLevel::level_10_1,
                                                      FeatureLevel::level_10_0, FeatureLevel::level_9_3,
                                                      FeatureLevel::level_9_2,  FeatureLevel::level_9_1};
    if (!levels) {
        levels = kDefaultLevels;
        levelCount = static_cast<std::uint32_t>(std::size(kDefaultLevels));
    }
    return engine->createDevice(adapter, driverType, flags, levels, levelCount, device, level, context);
}

} // namespace F2::renderer::gpu
