#include "engine/platform/SdlWindow.h"
#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/gpu/IGpuSwapChain.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

using namespace F2::renderer::gpu;

namespace {

// A window's swap chain shows its back buffer the right way up: the back
// buffer's top rows are the window's top rows.
TEST(GlWindowTest, PresentShowsTheBackBufferTheRightWayUp) {
    F2::platform::WindowConfig config;
    config.title = "Zurered GL test";
    config.width = 64;
    config.height = 48;
    config.openGL = true;
    auto window = F2::platform::SdlWindow::create(config);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0)
        GTEST_SKIP() << "no X display";
    window->show();
    auto engine = GlEngine::createForWindow(window->sdlWindow());
    ASSERT_TRUE(engine);
    EXPECT_EQ(GlEngine::Backing::sdlWindow, engine->backing());

    GpuRef<IGpuDevice> device;
    GpuRef<IGpuDeviceContext> context;
    const FeatureLevel level = FeatureLevel::level_11_0;
    ASSERT_EQ(GpuStatus::ok, engine->createDevice(nullptr, DriverType::hardware, 0, &level, 1, device.put(),
                                                  nullptr, context.put()));
    GpuRef<IGpuDxgiDevice> dxgi;
    GpuRef<IGpuAdapter> adapter;
    GpuRef<IGpuFactory> factory;
    ASSERT_EQ(GpuStatus::ok, device->queryDxgiDevice(dxgi.put()));
    ASSERT_EQ(GpuStatus::ok, dxgi->getAdapter(adapter.put()));
    ASSERT_EQ(GpuStatus::ok, adapter->getParent(factory.put()));
    SwapChainDesc desc;
    desc.bufferDesc.format = Format::R8G8B8A8_UNORM; // size 0: the window's
    desc.bufferCount = 2;
    desc.bufferUsage = kUsageRenderTargetOutput;
    desc.outputWindow = window->sdlWindow();
    GpuRef<IGpuSwapChain> chain;
    ASSERT_EQ(GpuStatus::ok, factory->createSwapChain(device.get(), &desc, chain.put()));
    GpuRef<IGpuTexture2D> backBuffer;
    ASSERT_EQ(GpuStatus::ok, chain->getBuffer(0, backBuffer.put()));
    Texture2DDesc size;
    backBuffer->getDesc(&size);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window->sdlWindow(), &w, &h);
    ASSERT_EQ(std::uint32_t(w), size.width);
    ASSERT_EQ(std::uint32_t(h), size.height);

    // Green everywhere, then red over the top eight rows through a second texture copy.
    GpuRef<IGpuRenderTargetView> view;
    ASSERT_EQ(GpuStatus::ok, device->createRenderTargetView(backBuffer.get(), nullptr, view.put()));
    const float green[4] = {0, 1, 0, 1};
    context->clearRenderTargetView(view.get(), green);
    std::vector<std::uint8_t> red(std::size_t(w) * 8 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4)
        red[i] = red[i + 3] = 255;
    Texture2DDesc stripDesc{
        size.width, size.height, 1, 1, Format::R8G8B8A8_UNORM, {}, Usage::DEFAULT, BindFlag::SHADER_RESOURCE};
    GpuRef<IGpuTexture2D> strip;
    ASSERT_EQ(GpuStatus::ok, device->createTexture2D(&stripDesc, nullptr, strip.put()));
    context->copyResource(strip.get(), backBuffer.get());
    const Box top{0, 0, 0, size.width, 8, 1};
    context->updateSubresource(strip.get(), 0, &top, red.data(), size.width * 4, 0);
    context->copyResource(backBuffer.get(), strip.get());
    ASSERT_EQ(GpuStatus::ok, chain->present(0, 0));

    // Mesa's software swap copies the back buffer out and keeps it, so it can be read after the swap;
    // other drivers leave it undefined.
    if (engine->rendererName().find("llvmpipe") == std::string::npos &&
        engine->rendererName().find("softpipe") == std::string::npos)
        GTEST_SKIP() << "the window's pixels cannot be read back on " << engine->rendererName();
    const GlFunctions& gl = engine->makeCurrent();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    std::uint8_t topRow[4] = {}, bottomRow[4] = {};
    gl.ReadPixels(w / 2, h - 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, topRow); // window rows count upwards
    gl.ReadPixels(w / 2, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottomRow);
    EXPECT_EQ(255, topRow[0]);
    EXPECT_EQ(0, topRow[1]);
    EXPECT_EQ(0, bottomRow[0]);
    EXPECT_EQ(255, bottomRow[1]);
}

} // namespace
