#pragma once

#include <cstddef>

namespace F2::json {

// Room for any text writeJsonDouble writes: at most 25 bytes ("-0.00000" and 17 digits).
inline constexpr size_t kJsonDoubleCapacity = 32;

// The shortest digits that read back to the same finite double, laid out as RapidJSON's writer lays
// out numbers, so that stored texts keep their form: 1.0, 100.0, 12.34, 0.001234, 1e21, 1.5e-7, 0.0,
// -0.0. Writes no NUL; returns the length.
size_t writeJsonDouble(double value, char* out);

} // namespace F2::json
