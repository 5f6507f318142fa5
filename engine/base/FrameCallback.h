#pragma once

namespace F2 {

// Work the application core runs once per frame, after the delayed tasks and before the element tree is
// updated and drawn. The core owns its callbacks.
class FrameCallback {
public:
    virtual ~FrameCallback() = default;
    virtual void run() = 0;
};

} // namespace F2
