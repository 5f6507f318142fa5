#pragma once

#include "engine/base/LogLine.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IImage.h"
#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace F2::renderer::shared {

// What the framebuffers of both back-ends share: the size, the attachment list with the references it
// holds, the valid flag, and the build that sorts the attachments into colour targets and a depth target.
// A framebuffer made from a description registers with its device and holds a reference on each
// attachment; a window framebuffer (which its swap chain drives) does neither. Backend names the classes;
// its Framebuffer derives from this core, builds in its constructors, calls detach() in its destructor and
// supplies these hooks:
//   static bool isColorFormat(format), bool takesDepth(format)
//   bool attachColor(Texture2D*), bool attachDepth(Texture2D*)   each with a device texture
//   void releaseTargets()     what the build made; also after a failed build
//   void buildWindow()        the window framebuffer's targets, again after a device loss
//   bool isWindowFramebuffer() const
template <class Backend> class FramebufferCore : public ResourceBase<api::IFramebuffer> {
public:
    using Device = typename Backend::Device;
    using Texture2D = typename Backend::Texture2D;

    const api::FramebufferSize* getSize() const override { return &m_size; }
    // Changes only a framebuffer without attachments.
    void setSize(std::uint32_t width, std::uint32_t height) {
        if (m_attachments.empty())
            m_size = {width, height};
    }

    std::uint32_t getResourceType() const override { return api::ResourceTypeOther; }
    bool keepsContent() const override { return true; }
    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    void releaseDeviceObjects() override { self().releaseTargets(); }
    void restoreDeviceObjects() override {
        if (self().isWindowFramebuffer())
            self().buildWindow();
        else
            m_valid = build(false);
    }

    bool isValid() const { return m_valid; }
    const std::vector<api::IImage*>& attachments() const { return m_attachments; }

protected:
    // Registers and takes the description's attachments; the derived constructor builds.
    FramebufferCore(Device* device, const api::FramebufferDescription& desc);
    // A window framebuffer.
    FramebufferCore(Device* device, std::uint32_t width, std::uint32_t height);

    using Derived = typename Backend::Framebuffer;
    Derived& self() { return static_cast<Derived&>(*this); }
    Device* owner() const { return static_cast<Device*>(device()); }

    // The first build also takes a reference on each attachment. False when an attachment could not be
    // used; what was built is then released.
    bool build(bool firstBuild);
    // Leaves the state cache and lets go of the attachments; the last step of the derived destructor.
    void detach();

    api::FramebufferSize m_size;
    std::vector<api::IImage*> m_attachments;
    bool m_valid = false;
};

// The members below use Backend's classes whole: they are instantiated once, in the back-end's framebuffer
// source.

template <class Backend>
FramebufferCore<Backend>::FramebufferCore(Device* device, const api::FramebufferDescription& desc)
    : ResourceBase<api::IFramebuffer>(device)
    , m_size{desc.width, desc.height} {
    device->registerResource(this, true);
    for (auto it = desc.attachmentsBegin; it && it != desc.attachmentsEnd; ++it)
        m_attachments.push_back(*it);
}

template <class Backend>
FramebufferCore<Backend>::FramebufferCore(Device* device, std::uint32_t width, std::uint32_t height)
    : ResourceBase<api::IFramebuffer>(device)
    , m_size{width, height} {}

template <class Backend> void FramebufferCore<Backend>::detach() {
    if (auto* cache = owner()->stateCache())
        cache->forgetFramebuffer(&self());
    for (api::IImage* image : m_attachments) {
        if (auto* resource = asDeviceResource(image))
            resource->release();
    }
}

template <class Backend> bool FramebufferCore<Backend>::build(bool firstBuild) {
    bool failed = false;
    std::uint32_t colorCount = 0;
    for (api::IImage* image : m_attachments) {
        auto* texture = dynamic_cast<Texture2D*>(image);
        if (!texture || !texture->nativeTexture()) {
            failed = true;
            continue;
        }
        const api::PixelFormat format = texture->getFormat();
        if (Derived::isColorFormat(format)) {
            ++colorCount;
            if (!self().attachColor(texture))
                failed = true;
        } else if (self().takesDepth(format)) {
            if (!self().attachDepth(texture))
                failed = true;
        } else {
            failed = true;
        }
    }
    if (failed) {
        LogLine(true) << "Unsupported attachment format.";
        self().releaseTargets();
    }
    if (colorCount > static_cast<std::uint32_t>(std::max(owner()->capabilities().maxRenderTargets, 0)))
        LogLine(true) << "Too much color attachments.";
    if (firstBuild) {
        for (api::IImage* image : m_attachments) {
            if (auto* resource = asDeviceResource(image))
                resource->addRef();
        }
    }
    return !failed;
}

template <class Backend>
void FramebufferCore<Backend>::acceptDebugVisitor(api::IDebugInterface* debug, void* context) {
    if (auto* hooks = dynamic_cast<typename Backend::DebugInterface*>(debug))
        hooks->visitFramebuffer(&self(), context);
}

} // namespace F2::renderer::shared
