#pragma once

#include <spdlog/spdlog.h>

namespace F2 {

// The program-wide logger: created on first use, the same object afterwards.
spdlog::logger& getLogger();
inline spdlog::logger& logger() { return getLogger(); }

} // namespace F2
