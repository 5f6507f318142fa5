#include "engine/renderer/gpu/GpuStatus.h"

#include <fmt/format.h>

namespace F2::renderer::gpu {

std::string statusName(GpuStatus s) {
    switch (s) {
    case GpuStatus::ok:
        return "S_OK";
    case GpuStatus::falseResult:
        return "S_FALSE";
    case GpuStatus::notImplemented:
        return "E_NOTIMPL";
    case GpuStatus::noInterface:
        return "E_NOINTERFACE";
    case GpuStatus::fail:
        return "E_FAIL";
    case GpuStatus::outOfMemory:
        return "E_OUTOFMEMORY";
    case GpuStatus::invalidArg:
        return "E_INVALIDARG";
    case GpuStatus::invalidCall:
        return "DXGI_ERROR_INVALID_CALL";
    case GpuStatus::notFound:
        return "DXGI_ERROR_NOT_FOUND";
    case GpuStatus::unsupported:
        return "DXGI_ERROR_UNSUPPORTED";
    case GpuStatus::deviceRemoved:
        return "DXGI_ERROR_DEVICE_REMOVED";
    case GpuStatus::deviceHung:
        return "DXGI_ERROR_DEVICE_HUNG";
    case GpuStatus::deviceReset:
        return "DXGI_ERROR_DEVICE_RESET";
    case GpuStatus::wasStillDrawing:
        return "DXGI_ERROR_WAS_STILL_DRAWING";
    case GpuStatus::d3d9NotFound:
        return "D3DERR_NOTFOUND";
    case GpuStatus::deviceLost:
        return "D3DERR_DEVICELOST";
    case GpuStatus::deviceNotReset:
        return "D3DERR_DEVICENOTRESET";
    case GpuStatus::d3d9NotAvailable:
        return "D3DERR_NOTAVAILABLE";
    case GpuStatus::d3d9InvalidCall:
        return "D3DERR_INVALIDCALL";
    }
    return fmt::format("0x{:08X}", static_cast<std::uint32_t>(s));
}

std::string statusText(GpuStatus s) {
    switch (s) {
    case GpuStatus::ok:
        return "The operation completed successfully.";
    case GpuStatus::falseResult:
        return "The operation completed with a false result.";
    case GpuStatus::notImplemented:
        return "Not implemented.";
    case GpuStatus::noInterface:
        return "No such interface supported.";
    case GpuStatus::fail:
        return "Unspecified error.";
    case GpuStatus::outOfMemory:
        return "Not enough memory resources are available to complete this operation.";
    case GpuStatus::invalidArg:
        return "One or more arguments are invalid.";
    case GpuStatus::invalidCall:
        return "The application made a call that is invalid.";
    case GpuStatus::notFound:
        return "The object was not found.";
    case GpuStatus::unsupported:
        return "The requested functionality is not supported by the device or the driver.";
    case GpuStatus::deviceRemoved:
        return "The GPU device instance has been suspended.";
    case GpuStatus::deviceHung:
        return "The GPU will not respond to more commands.";
    case GpuStatus::deviceReset:
        return "The GPU device has been reset.";
    case GpuStatus::wasStillDrawing:
        return "The GPU was busy.";
    case GpuStatus::d3d9NotFound:
        return "The requested item was not found.";
    case GpuStatus::deviceLost:
        return "The device has been lost but cannot be reset at this time.";
    case GpuStatus::deviceNotReset:
        return "The device has been lost but can be reset at this time.";
    case GpuStatus::d3d9NotAvailable:
        return "This device does not support the queried technique.";
    case GpuStatus::d3d9InvalidCall:
        return "The method call is invalid.";
    }
    return fmt::format("Unknown error 0x{:08X}", static_cast<std::uint32_t>(s));
}

} // namespace F2::renderer::gpu
