#include "services/commands/IHttpTransport.h"

#include <mutex>

namespace F2 {

namespace {

struct Holder {
    std::mutex mutex;
    std::shared_ptr<IHttpTransport> transport;
};

Holder& holder() {
    static Holder* instance = new Holder(); // asked by HTTP workers until the process ends
    return *instance;
}

} // namespace

std::shared_ptr<IHttpTransport> httpTransport() {
    std::lock_guard lock(holder().mutex);
    return holder().transport;
}

void setHttpTransport(std::shared_ptr<IHttpTransport> transport) {
    std::lock_guard lock(holder().mutex);
    holder().transport = std::move(transport);
}

} // namespace F2
