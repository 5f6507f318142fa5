#pragma once

#include <cstdint>
#include <string>

namespace F2::renderer::gpu {

// Result of every GPU call that can fail, valued like the platform's result
// codes so that callers may log or compare them as signed numbers.
enum class GpuStatus : std::int32_t {
    ok = 0,
    falseResult = 1,
    notImplemented = static_cast<std::int32_t>(0x80004001u),
    noInterface = static_cast<std::int32_t>(0x80004002u),
    fail = static_cast<std::int32_t>(0x80004005u),
    outOfMemory = static_cast<std::int32_t>(0x8007000Eu),
    invalidArg = static_cast<std::int32_t>(0x80070057u),
    invalidCall = static_cast<std::int32_t>(0x887A0001u),
    notFound = static_cast<std::int32_t>(0x887A0002u),
    unsupported = static_cast<std::int32_t>(0x887A0004u),
    deviceRemoved = static_cast<std::int32_t>(0x887A0005u),
    deviceHung = static_cast<std::int32_t>(0x887A0006u),
    deviceReset = static_cast<std::int32_t>(0x887A0007u),
    wasStillDrawing = static_cast<std::int32_t>(0x887A000Au),
    // The Direct3D 9 side's own codes.
    d3d9NotFound = static_cast<std::int32_t>(0x88760866u),
    deviceLost = static_cast<std::int32_t>(0x88760868u),
    deviceNotReset = static_cast<std::int32_t>(0x88760869u),
    d3d9NotAvailable = static_cast<std::int32_t>(0x8876086Au),
    d3d9InvalidCall = static_cast<std::int32_t>(0x8876086Cu),
};

inline bool succeeded(GpuStatus s) {
    return static_cast<std::int32_t>(s) >= 0;
}
inline bool failed(GpuStatus s) {
    return static_cast<std::int32_t>(s) < 0;
}
inline std::int32_t statusCode(GpuStatus s) {
    return static_cast<std::int32_t>(s);
}

// "S_OK", "E_OUTOFMEMORY", "DXGI_ERROR_DEVICE_RESET", ... or "0x8xxxxxxx".
std::string statusName(GpuStatus s);
// A sentence for logs ("The GPU device instance has been suspended ...").
std::string statusText(GpuStatus s);

} // namespace F2::renderer::gpu
