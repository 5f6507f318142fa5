#pragma once

#include "engine/renderer/gpu/GlFunctions.h"
#include "engine/renderer/gpu/IGpuEngine.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace F2::renderer::gpu {

// The engine that draws: OpenGL 3.3 core behind the device interfaces.
// Targets are drawn top-down (row 0 is the top, as the interfaces define),
// and a window's back buffer is flipped onto the window at present.
// Its objects are used on one thread at a time: the one that created the
// engine, or the one it was handed to (releaseFromThisThread).
class GlEngine : public IGpuEngine {
public:
    enum class Backing { eglSurfaceless, sdlWindow, sdlHiddenWindow };

    // Off-screen: EGL surfaceless (Mesa), else a hidden SDL window.
    // Null, logged, when neither gives an OpenGL 3.3 core context.
    static std::shared_ptr<GlEngine> createHeadless();
    // On a window made for OpenGL (WindowConfig::openGL); swap chains whose
    // output window is this SDL_Window* present to it.
    static std::shared_ptr<GlEngine> createForWindow(SDL_Window* window);
    ~GlEngine() override;

    Backing backing() const;
    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string rendererName() const;
    // Makes the engine's context current on this thread and hands out its
    // functions (for plain OpenGL code beside the devices, such as benchmarks).
    const GlFunctions& makeCurrent();
    // Lets go of the context on this thread, so that another thread (the
    // render thread) can take it with its first call.
    void releaseFromThisThread();

    // What a Direct3D 9 device over this engine reports: every capability, unless a test takes some away to
    // see how the device does without them.
    DeviceCaps9 deviceCaps9() override;
    void setDeviceCaps9(const DeviceCaps9& caps);

    bool hasLibrary(std::string_view name) override;
    bool hasEntryPoint(std::string_view library, std::string_view name) override;
    GpuStatus createDevice(IGpuAdapter* adapter, DriverType driverType, std::uint32_t flags,
                           const FeatureLevel* levels, std::uint32_t levelCount, IGpuDevice** device,
                           FeatureLevel* level, IGpuDeviceContext** context) override;

    struct Shared;

private:
    explicit GlEngine(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> m_shared;
};

} // namespace F2::renderer::gpu
