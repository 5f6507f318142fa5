#pragma once

#include "engine/renderer/api/IDebugInterface.h"

namespace F2::renderer::shared {

// The device's debug hooks; resources call back the one of their kind. None of them does anything here.
// Each back-end's debug interface is this one with its device.
class DeviceDebugInterface : public api::IDebugInterface {
public:
    void debugEvent1(std::uint32_t) override {}
    void debugEvent2() override {}
    void visitResource(api::IResource* resource, void* context) override;
    void debugEvent4() override {}

    virtual void visitTexture(void*, void*) {}
    virtual void visitHook2(void*, void*) {}
    virtual void visitHook3(void*, void*) {}
    virtual void visitBuffer(void*, void*) {}
    virtual void visitFramebuffer(void*, void*) {}
    virtual void visitHook6(void*, void*) {}
    virtual void visitSamplerState(void*, void*) {}
};

} // namespace F2::renderer::shared
