#pragma once

#include "engine/renderer/api/IDebugInterface.h"

namespace F2::renderer::D3D9 {

class D3D9Device;

// The device's debug hooks; resources call back the one of their kind. None of them does anything here.
class D3D9DebugInterface : public api::IDebugInterface {
public:
    explicit D3D9DebugInterface(D3D9Device* device)
        : m_device(device) {}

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

    D3D9Device* device() const { return m_device; }

private:
    D3D9Device* m_device;
};

} // namespace F2::renderer::D3D9
