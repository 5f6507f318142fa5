#pragma once

#include "engine/base/FrameCallback.h"

#include <memory>

namespace F2 {

class MVMessageQueueImpl;
class ResourceManager;
namespace core::http {
class IRequestManager;
}

// What code below the application core may reach of the process's core: the resource manager, the
// bus whose tasks the main thread runs, and the HTTP client. The core registers itself while it lives; a test
// may register a context of its own. Any thread may ask; the answers are null while nothing is registered.
class AppContext {
public:
    virtual ~AppContext() = default;

    // The registered context, or null.
    static AppContext* current();
    // Registers `context` as the process's (null clears it). The owner clears it before it goes.
    static void setCurrent(AppContext* context);
    // Clears the registration only while `context` is the registered one.
    static void clearCurrent(AppContext* context);

    // Shorthands for the current context's answers; null without one.
    static ResourceManager* resources();
    static MVMessageQueueImpl* messageQueue();
    // The core's HTTP client.
    static core::http::IRequestManager* requestManager();
    // Hands the callback to the current context's core, which runs it once per frame on the main thread
    // for as long as the core lives; false (the callback dropped) without a context or when the context
    // runs no frames.
    static bool addFrameCallback(std::unique_ptr<FrameCallback> callback);

protected:
    virtual ResourceManager* contextResources() = 0;
    virtual MVMessageQueueImpl* contextMessageQueue() = 0;
    virtual core::http::IRequestManager* contextRequestManager() { return nullptr; }
    virtual bool contextAddFrameCallback(std::unique_ptr<FrameCallback>& /*callback*/) { return false; }
};

} // namespace F2
