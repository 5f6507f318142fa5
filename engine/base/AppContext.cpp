#include "engine/base/AppContext.h"

#include <atomic>

namespace F2 {
namespace {

std::atomic<AppContext*> g_context{nullptr};

} // namespace

AppContext* AppContext::current() {
    return g_context.load();
}

void AppContext::setCurrent(AppContext* context) {
    g_context.store(context);
}

void AppContext::clearCurrent(AppContext* context) {
    AppContext* expected = context;
    g_context.compare_exchange_strong(expected, nullptr);
}

ResourceManager* AppContext::resources() {
    AppContext* context = current();
    return context ? context->contextResources() : nullptr;
}

MVMessageQueueImpl* AppContext::messageQueue() {
    AppContext* context = current();
    return context ? context->contextMessageQueue() : nullptr;
}

core::http::IRequestManager* AppContext::requestManager() {
    AppContext* context = current();
    return context ? context->contextRequestManager() : nullptr;
}

bool AppContext::addFrameCallback(std::unique_ptr<FrameCallback> callback) {
    AppContext* context = current();
    return context && callback && context->contextAddFrameCallback(callback);
}

} // namespace F2
