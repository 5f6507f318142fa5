#pragma once

#include "engine/renderer/api/ISystemWindow.h"

namespace F2::test {

// A secondary window whose answers the test sets.
class FakeSystemWindow : public renderer::api::ISystemWindow {
public:
    bool isActive() override { return active; }
    bool isMinimised() override { return minimised; }
    float scaleFactor() override { return 1.0f; }

    bool active = true;
    bool minimised = false;
};

} // namespace F2::test
