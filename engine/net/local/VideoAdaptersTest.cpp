#include "engine/net/local/VideoAdapters.h"

#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(VideoAdaptersTest, TheFirstVendorKeyInKeyOrderWins) {
    const struct {
        const char* description;
        std::int32_t vendorId;
        const char* name;
    } cases[] = {
        {"AMD Radeon RX 580", 3, "AMD"},
        {"Radeon Pro WX", 3, "RADEON"},
        {"NVIDIA GeForce with Intel graphics", 2, "INTEL"},
        {"nvidia geforce gtx 1060", 1, "NVIDIA"},
        {"Microsoft Basic Display Adapter", 5, ""},
    };
    for (const auto& c : cases) {
        VideoAdapterInfo adapter;
        detectVendor(adapter, c.description);
        EXPECT_EQ(adapter.vendor.vendorId, c.vendorId) << c.description;
        EXPECT_EQ(adapter.vendor.vendorName, c.name) << c.description;
        EXPECT_EQ(adapter.vendor.hasDownloadLink(), c.vendorId != 5) << c.description;
    }
    VideoAdapterInfo radeon;
    detectVendor(radeon, "Radeon");
    EXPECT_EQ(radeon.vendor.downloadLink, makeHtmlLink(gpuVendorTable().at("AMD").driverPage, "RADEON"));
    EXPECT_EQ(makeHtmlLink("http://x", "AMD"), "<A HREF=\"http://x\">AMD</A>");

    std::vector<GpuVendorInfo> links = {GpuVendorInfo{}};
    vendorDownloadLinks(links);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].vendorName, "AMD");
    EXPECT_EQ(links[1].vendorName, "INTEL");
    EXPECT_EQ(links[2].vendorName, "NVIDIA");
}

TEST(VideoAdaptersTest, StatusTexts) {
    VideoAdapterInfo adapter;
    adapter.configManagerErrorCode = 28;
    EXPECT_EQ(adapter.statusText(), "Device drivers are not installed.");
    adapter.configManagerErrorCode = 100;
    EXPECT_EQ(adapter.statusText(), "");
    VideoAdapterInfo unknown;
    unknown.configManagerErrorCode = 77;
    EXPECT_EQ(unknown.statusText(), "");
    EXPECT_EQ(deviceStatusTexts().size(), 33u);
}

TEST(VideoAdaptersTest, DisplayControllersAreReadFromThePciDevices) {
    test::TempDir sys;
    const auto device = [&](const std::string& address, const char* deviceClass, const char* vendor,
                            const char* model, bool driver) {
        const std::string folder = sys.file(address);
        createDirectories(folder);
        saveFile(folder + "/class", std::string(deviceClass) + "\n");
        saveFile(folder + "/vendor", std::string(vendor) + "\n");
        saveFile(folder + "/device", std::string(model) + "\n");
        if (driver)
            std::filesystem::create_directory_symlink(sys.path(), folder + "/driver");
    };
    device("0000:01:00.0", "0x030000", "0x10de", "0x1c03", true);
    device("0000:00:02.0", "0x030000", "0x8086", "0x3e92", false);
    device("0000:00:1f.3", "0x040300", "0x8086", "0xa348", true);
    device("0000:03:00.0", "0x038000", "0x1234", "0x1111", true);

    std::vector<VideoAdapterInfo> adapters;
    queryVideoAdapters(adapters, sys.path().string());
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_EQ(adapters[0].description, "Intel display controller [8086:3e92]");
    EXPECT_EQ(adapters[0].vendor.vendorName, "INTEL");
    EXPECT_EQ(adapters[0].configManagerErrorCode, 28);
    EXPECT_EQ(adapters[0].cachedStatusText, "Device drivers are not installed.");
    EXPECT_EQ(adapters[1].vendor.vendorId, 1);
    EXPECT_EQ(adapters[1].configManagerErrorCode, 0);
    EXPECT_EQ(adapters[2].vendor.vendorId, 5);

    std::vector<VideoAdapterInfo> none;
    queryVideoAdapters(none, sys.file("missing"));
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace F2
