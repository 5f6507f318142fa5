#pragma once

#include "engine/base/MVMessage.h"
#include "services/wsapi/Message.h"

#include <cstdint>

namespace F2 {

// The computer woke up: more than a minute passed between two "timeSync" events.
ZR_MESSAGE(EventWakeUp);

// The listener of the server event "timeSync": one sample of server minus local time, whose median over
// the last samples becomes the offset of vizevod::VozClock. A gap of 23 s or more between two samples
// starts the window again; a gap of more than 60 s also posts EventWakeUp. An event whose value is not a
// number is ignored (and logged once until a good one comes). Runs on the socket's network thread, the
// only writer of the window and of the clock.
void onTimeSync(const services::wsapi::Message& message);

// Binds onTimeSync to "timeSync" of the websocket API client's "default" channel, for the rest of the run.
// Once, when the main controller is built; nothing happens without a client.
void bindTimeSync();

namespace timesync {

inline constexpr std::uint32_t kWindowSize = 45;

// The local wall clock in nanoseconds that samples are taken with; null restores the system clock.
using LocalClock = std::int64_t (*)();
void setLocalClockForTesting(LocalClock clock);
// Empties the window and resets the clock to its state before the first sample.
void resetForTesting();
std::uint32_t sampleCount();

} // namespace timesync

} // namespace F2
