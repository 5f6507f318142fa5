#include "engine/net/local/MainThread.h"

#include "engine/base/AppContext.h"
#include "engine/base/MVMessageQueueImpl.h"

namespace F2 {

void runOnMainThread(std::function<void()> task) {
    if (MVMessageQueueImpl* bus = AppContext::messageQueue())
        bus->pushTask(std::move(task));
    else
        task();
}

} // namespace F2
