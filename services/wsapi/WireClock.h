#pragma once

#include <cstdint>
#include <string>

namespace F2::services::wsapi {

// The next value of the process's request counter (from "0"), as decimal text. Requests built from a
// RequestSpec draw from the same sequence.
std::string nextRequestId();
// "s_" and the next value of the subscription counter (from "s_0").
std::string nextSubscriptionId();

// The envelopes' "local_time": milliseconds of the steady clock, never wall time.
std::int64_t steadyNowMs();
// Nanoseconds of the same clock: when requests and subscriptions were made and sent.
std::int64_t steadyNowNs();

// Uniform over [low, high], both included, from one process-wide generator seeded once from the system's
// random source. Any thread.
std::int64_t randomInRange(std::int64_t low, std::int64_t high);

// The exponential wait before re-send number `attempt` (from 0): uniform between 1000 ms and 1000 ms
// shifted left by the attempt, the upper bound capped at 16000 ms.
std::int64_t backoffDelay(std::uint32_t attempt);

} // namespace F2::services::wsapi
