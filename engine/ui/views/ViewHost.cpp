#include "engine/ui/views/ViewHost.h"

namespace F2 {

ViewHost& ViewHost::current() {
    static ViewHost* host = new ViewHost();
    return *host;
}

} // namespace F2
