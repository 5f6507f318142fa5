#pragma once

#include <cstdint>
#include <memory>

namespace F2::json {

// The clock that follows the server. The model caches install theirs at start-up; until then the
// local system clock stands in.
class IServerClock {
public:
    virtual ~IServerClock() = default;
    // Server-synchronised time in nanoseconds since the Unix epoch.
    virtual int64_t now() const = 0;
};

class SystemServerClock : public IServerClock {
public:
    int64_t now() const override;
};

// Process-wide instance; null restores the system clock.
void setServerClock(std::shared_ptr<IServerClock> clock);
std::shared_ptr<IServerClock> serverClock();

} // namespace F2::json
