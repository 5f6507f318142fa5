#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace F2 {

// A graphics vendor the program knows, with the page that offers its drivers.
struct GpuVendorInfo {
    static constexpr std::int32_t kUnknownVendor = 5;

    std::int32_t vendorId = kUnknownVendor; // 1 NVIDIA, 2 INTEL, 3 AMD, 5 unknown
    std::string downloadLink;               // an HTML anchor to the driver page
    std::string vendorName;                 // the matched key

    bool hasDownloadLink() const {
        return vendorId != kUnknownVendor && !downloadLink.empty() && !vendorName.empty();
    }
};

// One display controller of the machine.
struct VideoAdapterInfo {
    // A driver is bound to the device.
    static constexpr std::int32_t kWorking = 0;
    // No driver is bound to the device.
    static constexpr std::int32_t kDriversNotInstalled = 28;
    static constexpr std::int32_t kNoStatus = 100;

    GpuVendorInfo vendor;
    std::string description;
    std::string cachedStatusText;
    std::int32_t configManagerErrorCode = 0;

    // The text of the status code, looked up on the first call; empty for 100 and unknown codes.
    std::string statusText();
};

struct GpuVendorEntry {
    std::int32_t vendorId;
    std::string driverPage;
};

// The known vendors by key, in key order: AMD, INTEL, NVIDIA, RADEON.
const std::map<std::string, GpuVendorEntry>& gpuVendorTable();
// The meanings of the device status codes 0 to 31, and 100 with an empty text.
const std::map<std::int32_t, std::string>& deviceStatusTexts();

// Appends one record per display controller among the PCI devices under the folder, in the folder's
// order (sorted by PCI address): its vendor, a description from its vendor and device numbers, and status
// 0 when a driver is bound to it, else 28. Appends nothing when the folder cannot be read.
void queryVideoAdapters(std::vector<VideoAdapterInfo>& out,
                        const std::string& pciDevices = "/sys/bus/pci/devices");
// The first vendor key, in key order, found in the upper-cased description sets the record's vendor.
void detectVendor(VideoAdapterInfo& adapter, const std::string& description);
// One entry per vendor but RADEON, in key order.
void vendorDownloadLinks(std::vector<GpuVendorInfo>& out);
std::string makeHtmlLink(const std::string& url, const std::string& text);

} // namespace F2
