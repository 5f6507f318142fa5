#include "engine/renderer/images/Image.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileDevice.h"
#include "engine/io/testing/TempDir.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/testing/FakeThumbnails.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/images/testing/ImageFixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace F2::renderer {
namespace {

using testing::encodeIco;
using testing::encodeJpeg;
using testing::encodePng;
using testing::encodeWebPLossless;
using testing::gradient;

class ImageTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = m_dir.file(name);
        testing::writeFile(path, bytes);
        return path;
    }

    test::TempDir m_dir;
    testing::MainThreadContext m_context;
    test::LogCapture m_log;
};

TEST_F(ImageTest, DecodesEveryFormatByItsFirstBytesToRgba) {
    const auto pixels = gradient(9, 7);
    const auto opaque = gradient(9, 7, true);
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const std::vector<std::uint8_t>* expected;
        int tolerance;
    };
    const Case cases[] = {
        {"a.png", encodePng(pixels, 9, 7), &pixels, 0},
        {"b.webp", encodeWebPLossless(pixels, 9, 7), &pixels, 0},
        {"c.ico", encodeIco(pixels, 9, 7), &pixels, 0},
        // The name says PNG; the bytes are a JPEG, and the bytes decide.
        {"d.png", encodeJpeg(opaque, 9, 7), &opaque, 24},
    };
    for (const Case& c : cases) {
        const Image image(write(c.file, c.bytes));
        ASSERT_TRUE(image.isUsable()) << c.file;
        EXPECT_EQ(image.format(), Image::Rgba);
        EXPECT_EQ(image.width(), 9);
        EXPECT_EQ(image.height(), 7);
        ASSERT_EQ(image.pixels().size(), c.expected->size()) << c.file;
        for (std::size_t i = 0; i < c.expected->size(); ++i)
            ASSERT_NEAR(image.pixels()[i], (*c.expected)[i], c.tolerance) << c.file << " byte " << i;
    }
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(ImageTest, ReadsThePackBeforeTheDiskAndOpenDevices) {
    const auto pixels = gradient(4, 4);
    m_context.setPack({{"icons/star.png", encodePng(pixels, 4, 4)}});
    const Image fromPack("icons/star.png");
    EXPECT_TRUE(fromPack.isUsable());
    EXPECT_EQ(fromPack.name(), "icons/star.png");

    io::FileDevice device;
    ASSERT_TRUE(device.open(write("device.webp", encodeWebPLossless(pixels, 4, 4)), io::IODevice::ReadOnly));
    const Image fromDevice(device);
    EXPECT_TRUE(fromDevice.isUsable());
    EXPECT_EQ(fromDevice.pixels(), pixels);

    const Image missing("icons/none.png");
    EXPECT_FALSE(missing.isUsable());
    const Image notAnImage(write("text.png", std::vector<std::uint8_t>(40, 'x')));
    EXPECT_FALSE(notAnImage.isUsable());
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(ImageTest, DamagedFilesLogTheirReasonAndStayEmpty) {
    const auto pixels = gradient(16, 16, true);
    const auto png = encodePng(pixels, 16, 16);
    const auto jpeg = encodeJpeg(pixels, 16, 16);
    const auto webp = encodeWebPLossless(pixels, 16, 16);
    auto badIco = encodeIco(pixels, 16, 16);
    badIco[22 + 14] = 3; // a bit count that bitmaps do not have
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        std::string logged; // empty: the format logs nothing
    };
    const Case cases[] = {
        {"cut.png", {png.begin(), png.begin() + png.size() / 2}, "Failed to decode "},
        {"cut.jpg", {jpeg.begin(), jpeg.begin() + 30}, "JPEG error: "},
        {"cut.webp", {webp.begin(), webp.begin() + webp.size() / 2}, ""},
        {"bad.ico", badIco, "Failed to decode ICO "},
    };
    for (const Case& c : cases) {
        m_log.clear();
        const std::string path = write(c.file, c.bytes);
        const Image image(path);
        EXPECT_FALSE(image.isUsable()) << c.file;
        EXPECT_TRUE(image.pixels().empty()) << c.file;
        if (c.logged.empty()) {
            EXPECT_TRUE(m_log.errors().empty()) << c.file;
        } else {
            ASSERT_EQ(m_log.errors().size(), 1u) << c.file;
            EXPECT_EQ(m_log.errors()[0].rfind(c.logged, 0), 0u) << m_log.errors()[0];
        }
    }
    // The PNG line names the image and lodepng's reason.
    m_log.clear();
    const std::string path = write("cut2.png", {png.begin(), png.begin() + 40});
    (void)Image(path);
    ASSERT_EQ(m_log.errors().size(), 1u);
    EXPECT_EQ(m_log.errors()[0].rfind("Failed to decode " + path + ": ", 0), 0u) << m_log.errors()[0];
}

TEST_F(ImageTest, SidesAbove16384AreNotDecoded) {
    const std::vector<std::uint8_t> row16384(16384 * 4, 200);
    const std::vector<std::uint8_t> row16385(16385 * 4, 200);
    EXPECT_TRUE(Image(write("wide.jpg", encodeJpeg(row16384, 16384, 1))).isUsable());
    EXPECT_TRUE(
        Image(write("wide.webp", encodeWebPLossless(row16384, 16383, 1))).isUsable()); // WebP's own limit
    EXPECT_FALSE(Image(write("wider.jpg", encodeJpeg(row16385, 16385, 1))).isUsable());
    EXPECT_FALSE(Image(write("wider.png", encodePng(row16385, 16385, 1))).isUsable());
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(ImageTest, ResizeFollowsTheAspectRatioAndOnlyColourFormats) {
    testing::FakeThumbnails resampler;
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case c : {Case{50, 0, 50, 25}, Case{0, 1, 2, 1}, Case{20, 30, 20, 30}}) {
        Image image(Image::Rgba, 200, 100, gradient(200, 100));
        ASSERT_TRUE(image.resize(c.width, c.height, Image::kLoaderFilter));
        EXPECT_EQ(image.width(), c.expectedWidth);
        EXPECT_EQ(image.height(), c.expectedHeight);
        EXPECT_EQ(image.pixels().size(), std::size_t(c.expectedWidth) * c.expectedHeight * 4);
    }
    Image grey(Image::Grey, 4, 4, std::vector<std::uint8_t>(16, 9));
    EXPECT_FALSE(grey.resize(2, 2, Image::kLoaderFilter));
    Image empty;
    EXPECT_FALSE(empty.resize(2, 2, Image::kLoaderFilter));
}

TEST_F(ImageTest, EncodesPngOfEachFormatThatDecodesBack) {
    const auto rgba = gradient(5, 3);
    for (std::int32_t format : {Image::Grey, Image::GreyAlpha, Image::Rgb, Image::Rgba}) {
        std::vector<std::uint8_t> pixels;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            pixels.insert(pixels.end(), rgba.begin() + i, rgba.begin() + i + format + 1);
        const Image image(format, 5, 3, pixels);
        const auto png = image.encodePng();
        ASSERT_FALSE(png.empty()) << format;
        unsigned char* decoded = nullptr;
        unsigned w = 0, h = 0;
        static const LodePNGColorType types[] = {LCT_GREY, LCT_GREY_ALPHA, LCT_RGB, LCT_RGBA};
        ASSERT_EQ(lodepng_decode_memory(&decoded, &w, &h, png.data(), png.size(), types[format], 8), 0u);
        EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + pixels.size()), pixels) << format;
        free(decoded);
    }
    EXPECT_TRUE(Image(7, 2, 2, std::vector<std::uint8_t>(32)).encodePng().empty());
}

TEST_F(ImageTest, UploadWritesThePixelsIntoTheTextureRegion) {
    testing::HeadlessDevice gpu;
    if (!gpu.device())
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    api::TextureDescription desc;
    desc.width = 8;
    desc.height = 8;
    const std::vector<std::uint8_t> zeros(8 * 8 * 4, 0);
    desc.initialData = zeros.data();
    desc.usage = api::ResourceUsage::Stream;
    desc.cpuAccess = api::CpuAccess::Write;
    api::ITexture2D* texture = gpu.device()->createTexture2D(desc);
    ASSERT_NE(texture, nullptr);
    const Image image(Image::Rgba, 3, 2, gradient(3, 2));
    EXPECT_TRUE(image.uploadTo(texture, 4, 5));
    EXPECT_FALSE(Image().uploadTo(texture, 0, 0));
    EXPECT_FALSE(image.uploadTo(nullptr, 0, 0));
    const api::PixelData data = gpu.read(texture);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(data.pixels[((5 + y) * 8 + 4 + x) * 4 + c], image.pixels()[(y * 3 + x) * 4 + c]);
    EXPECT_EQ(data.pixels[(4 * 8 + 4) * 4 + 3], 0); // the row above is untouched
    gpu.device()->releaseTexture(texture);
}

} // namespace
} // namespace F2::renderer
