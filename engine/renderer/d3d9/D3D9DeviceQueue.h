#pragma once

#include "engine/renderer/shared/DeviceQueue.h"

namespace F2::renderer::D3D9 {

class D3D9DeviceQueue : public shared::DeviceQueue {
public:
    using shared::DeviceQueue::DeviceQueue;
};

} // namespace F2::renderer::D3D9
