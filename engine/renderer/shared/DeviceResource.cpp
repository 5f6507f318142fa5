#include "engine/renderer/shared/DeviceResource.h"

#include "engine/renderer/api/IResourceStateListener.h"
#include "engine/renderer/shared/DeviceBase.h"

#include <algorithm>

namespace F2::renderer::shared {

void DeviceResource::release() {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (m_device)
        m_device->destroyResource(this);
    else
        delete this;
}

void DeviceResource::addStateListener(api::IResourceStateListener* listener) {
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void DeviceResource::removeStateListener(api::IResourceStateListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return;
    *it = m_listeners.back();
    m_listeners.pop_back();
}

void DeviceResource::notifyLost() {
    api::IResource* target = notificationTarget();
    for (api::IResourceStateListener* listener : std::vector(m_listeners))
        listener->onResourceLost(target);
    releaseDeviceObjects();
}

void DeviceResource::notifyRestored() {
    restoreDeviceObjects();
    api::IResource* target = notificationTarget();
    for (api::IResourceStateListener* listener : std::vector(m_listeners))
        listener->onResourceRestored(target);
}

} // namespace F2::renderer::shared
