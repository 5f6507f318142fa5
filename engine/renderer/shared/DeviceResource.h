#pragma once

#include "engine/renderer/api/IResource.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace F2::renderer::api {
class IDebugInterface;
class IResourceStateListener;
} // namespace F2::renderer::api

namespace F2::renderer::shared {

class DeviceBase;

// What every device resource shares: its device, its state listeners and its reference count (one, owned
// by the creator, at construction). The last release hands the resource to the device, which deletes it.
// Framebuffers, stream sources and sampler states derive from it as well, though their interfaces are not
// resources.
class DeviceResource : public api::IResource {
public:
    explicit DeviceResource(DeviceBase* device)
        : m_device(device) {}
    ~DeviceResource() override = default;
    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;

    void addListener(api::IResourceStateListener* listener) override { addStateListener(listener); }
    void removeListener(api::IResourceStateListener* listener) override { removeStateListener(listener); }

    void addRef() noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void release();
    std::uint32_t refCount() const noexcept { return m_refCount.load(std::memory_order_acquire); }

    DeviceBase* device() const { return m_device; }
    const std::vector<api::IResourceStateListener*>& listeners() const { return m_listeners; }

    // The pointer listeners were registered with and receive: the resource's own interface.
    virtual api::IResource* notificationTarget() { return this; }

    virtual void acceptDebugVisitor(api::IDebugInterface* debug, void* context) {}
    virtual bool needsSync() const { return false; }
    virtual void sync() {}
    virtual void releaseDeviceObjects() {}
    virtual void restoreDeviceObjects() {}

    // Device-loss protocol steps for this resource: listeners in list order, then the device objects.
    void notifyLost();
    void notifyRestored();

protected:
    void addStateListener(api::IResourceStateListener* listener);
    void removeStateListener(api::IResourceStateListener* listener);

private:
    DeviceBase* m_device;
    std::vector<api::IResourceStateListener*> m_listeners;
    std::atomic<std::uint32_t> m_refCount{1};
};

// Adds a resource interface as second base. When the interface is itself an IResource, its listener
// operations lead to the same list as the resource base's, and listeners are told with that interface.
template <class Interface> class ResourceBase : public DeviceResource, public Interface {
public:
    using DeviceResource::DeviceResource;

    void addListener(api::IResourceStateListener* listener) override { addStateListener(listener); }
    void removeListener(api::IResourceStateListener* listener) override { removeStateListener(listener); }

    api::IResource* notificationTarget() override {
        if constexpr (std::is_base_of_v<api::IResource, Interface>)
            return static_cast<Interface*>(this);
        else
            return static_cast<DeviceResource*>(this);
    }
};

// The device resource behind an interface pointer of any resource kind, or null.
template <class Interface> DeviceResource* asDeviceResource(Interface* object) {
    return dynamic_cast<DeviceResource*>(object);
}

} // namespace F2::renderer::shared
