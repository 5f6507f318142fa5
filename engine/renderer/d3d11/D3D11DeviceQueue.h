#pragma once

#include "engine/renderer/shared/DeviceQueue.h"

namespace F2::renderer::D3D11 {

class D3D11DeviceQueue : public shared::DeviceQueue {
public:
    using shared::DeviceQueue::DeviceQueue;
};

} // namespace F2::renderer::D3D11
