#include "services/wsapi/SocketStatistics.h"

namespace F2 {

SocketStatistics& socketStatistics() {
    static SocketStatistics* counters = new SocketStatistics(); // written by socket threads until the end
    return *counters;
}

} // namespace F2
