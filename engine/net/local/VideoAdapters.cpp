#include "engine/net/local/VideoAdapters.h"

#include "engine/io/FileSystem.h"
#include "engine/text/StringUtils.h"

#include <algorithm>
#include <fmt/format.h>

namespace F2 {
namespace {

constexpr std::int32_t kDisplayControllerClass = 0x03;

std::string readText(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (readWholeFile(path, bytes) != 0)
        return {};
    return trimWhitespace(std::string(bytes.begin(), bytes.end()));
}

// The vendor's name as a description carries it, by PCI vendor number.
std::string vendorNameOf(std::uint32_t vendor) {
    switch (vendor) {
    case 0x10de:
        return "NVIDIA";
    case 0x8086:
        return "Intel";
    case 0x1002:
    case 0x1022:
        return "AMD";
    default:
        return "Unknown vendor";
    }
}

} // namespace

const std::map<std::string, GpuVendorEntry>& gpuVendorTable() {
    static const std::map<std::string, GpuVendorEntry> table = {
        {"AMD", {3, "http://support.amd.com/en-us/download"}},
        {"INTEL", {2, "https://downloadcenter.intel.com/"}},
        {"NVIDIA", {1, "http://www.nvidia.com/Download/index.aspx?lang=en-us"}},
        {"RADEON", {3, "http://support.amd.com/en-us/download"}},
    };
    return table;
}

const std::map<std::int32_t, std::string>& deviceStatusTexts() {
    static const std::map<std::int32_t, std::string> texts = {
        {0, "Device is working properly"},
        {1, "Device is not configured correctly."},
        {2, "Windows cannot load the driver for this device."},
        {3,
         "Driver for this device might be corrupted, or the system may be low on memory or other resources."},
        {4, "Device is not working properly. One of its drivers or the registry might be corrupted."},
        {5, "Driver for the device requires a resource that Windows cannot manage."},
        {6, "Boot configuration for the device conflicts with other devices."},
        {7, "Cannot filter."},
        {8, "Driver loader for the device is missing."},
        {9, "Device is not working properly. The controlling firmware is incorrectly reporting the resources "
            "for the device."},
        {10, "Device cannot start."},
        {11, "Device failed."},
        {12, "Device cannot find enough free resources to use."},
        {13, "Windows cannot verify the device's resources."},
        {14, "Device cannot work properly until the computer is restarted."},
        {15, "Device is not working properly due to a possible re-enumeration problem."},
        {16, "Windows cannot identify all of the resources that the device uses."},
        {17, "Device is requesting an unknown resource type."},
        {18, "Device drivers must be reinstalled."},
        {19, "Failure using the VxD loader."},
        {20, "Registry might be corrupted."},
        {21, "System failure. If changing the device driver is ineffective, see the hardware documentation. "
             "Windows is removing the device."},
        {22, "Device is disabled."},
        {23, "System failure. If changing the device driver is ineffective, see the hardware documentation."},
        {24, "Device is not present, not working properly, or does not have all of its drivers installed."},
        {25, "Windows is still setting up the device."},
        {26, "Windows is still setting up the device."},
        {27, "Device does not have valid log configuration."},
        {28, "Device drivers are not installed."},
        {29, "Device is disabled. The device firmware did not provide the required resources."},
        {30, "Device is using an IRQ resource that another device is using."},
        {31, "Device is not working properly.Windows cannot load the required device drivers."},
        {100, ""},
    };
    return texts;
}

std::string VideoAdapterInfo::statusText() {
    if (configManagerErrorCode == kNoStatus)
        return {};
    if (cachedStatusText.empty()) {
        const auto& texts = deviceStatusTexts();
        if (const auto found = texts.find(configManagerErrorCode); found != texts.end())
            cachedStatusText = found->second;
    }
    return cachedStatusText;
}

std::string makeHtmlLink(const std::string& url, const std::string& text) {
    return "<A HREF=\"" + url + "\">" + text + "</A>";
}

void detectVendor(VideoAdapterInfo& adapter, const std::string& description) {
    const std::string upper = toUpperCopy(description);
    for (const auto& [key, entry] : gpuVendorTable()) {
        if (upper.find(key) != std::string::npos) {
            adapter.vendor = {entry.vendorId, makeHtmlLink(entry.driverPage, key), key};
            return;
        }
    }
}

void vendorDownloadLinks(std::vector<GpuVendorInfo>& out) {
    out.clear();
    for (const auto& [key, entry] : gpuVendorTable()) {
        if (key != "RADEON")
            out.push_back({entry.vendorId, makeHtmlLink(entry.driverPage, key), key});
    }
}

void queryVideoAdapters(std::vector<VideoAdapterInfo>& out, const std::string& pciDevices) {
    if (!directoryExists(pciDevices))
        return;
    std::vector<std::string> names = listDirectory(pciDevices);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name == "." || name == "..")
            continue;
        const std::string device = appendPathComponent(pciDevices, name);
        const std::string deviceClass = readText(appendPathComponent(device, "class"));
        if (deviceClass.empty() ||
            (static_cast<std::uint32_t>(hexToInt(deviceClass)) >> 16) != kDisplayControllerClass)
            continue;
        const auto vendor =
            static_cast<std::uint32_t>(hexToInt(readText(appendPathComponent(device, "vendor"))));
        const auto model =
            static_cast<std::uint32_t>(hexToInt(readText(appendPathComponent(device, "device"))));
        VideoAdapterInfo adapter;
        adapter.description =
            fmt::format("{} display controller [{:04x}:{:04x}]", vendorNameOf(vendor), vendor, model);
        adapter.configManagerErrorCode = fileExists(appendPathComponent(device, "driver"))
                                             ? VideoAdapterInfo::kWorking
                                             : VideoAdapterInfo::kDriversNotInstalled;
        adapter.statusText();
        detectVendor(adapter, adapter.description);
        out.push_back(std::move(adapter));
    }
}

} // namespace F2
