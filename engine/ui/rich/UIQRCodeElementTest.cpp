#include "engine/ui/rich/UIQRCodeElement.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/testing/TempDir.h"
#include "engine/platform/ChildProcess.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/ui/rich/testing/RichFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace F2 {
namespace {

using Rgba = renderer::canvastest::Rgba;
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

TEST(QRCodeHelperTest, TextsBecomeModulesOfTheVersionTheyNeed) {
    UIQRCodeElement::QRCodeHelper code(UIQRCodeElement::High, "HELLO");
    EXPECT_EQ(code.size(), 21) << "five letters at HIGH fit version 1";
    ASSERT_EQ(code.modules().size(), 21u * 21u);
    // The finder pattern's corner is dark, the separator beside it light.
    EXPECT_EQ(code.modules()[0], 0x00);
    EXPECT_EQ(code.modules()[7], 0xFF);
    EXPECT_EQ(code.text(), "HELLO");

    EXPECT_TRUE(code.setText(""));
    EXPECT_EQ(code.size(), 0);
    EXPECT_TRUE(code.text().empty());

    code.ecc = UIQRCodeElement::Low;
    EXPECT_TRUE(code.setText(std::string(2953, 'a'))) << "the most bytes version 40 holds at LOW";
    EXPECT_EQ(code.size(), 177);
    code.ecc = UIQRCodeElement::High;
    EXPECT_FALSE(code.setText(std::string(2953, 'a')));
    EXPECT_EQ(code.size(), 0);
    EXPECT_TRUE(code.text().empty());
}

class QRCodeDrawTest : public test::RichFixture {
protected:
    // zbarimg's reading of the picture, "" when it finds no code.
    std::string decoded(const renderer::api::PixelData& pixels) {
        const std::string path = (m_dir.path() / "qr.png").string();
        renderer::testing::writeFile(path, renderer::testing::encodePng(pixels.pixels,
                                                                        static_cast<int>(pixels.width),
                                                                        static_cast<int>(pixels.height)));
        platform::SpawnOptions options;
        options.captureOutput = true;
        auto zbar = platform::ChildProcess::start(
            {"zbarimg", "--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", path}, options);
        if (!zbar)
            return "zbarimg did not start";
        std::string out = zbar->readOutput();
        zbar->wait();
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    test::TempDir m_dir;
};

TEST_F(QRCodeDrawTest, TheDrawnCodeReadsBackAsItsText) {
    auto* qr = build<UIQRCodeElement>("qrcodepanel(qr) x=20; y=40; w=300; h=200; {}");
    ASSERT_NE(qr, nullptr);
    const std::string address = "https://wallet.example/deposit?to=0x5aE1c0FfEe&amount=12.5";
    qr->setText(address, UIQRCodeElement::High);
    qr->setBorder(4);
    renderer::api::PixelData pixels = drawn();
    EXPECT_EQ(decoded(pixels), address);

    // A square of the shorter side centred along the longer one; a white backing over the whole element
    // for the quiet zone.
    const int modules = qr->code().size();
    ASSERT_GT(modules, 0);
    EXPECT_EQ(at(pixels, 21, 41), kWhite) << "the backing";
    EXPECT_EQ(at(pixels, 318, 238), kWhite);
    EXPECT_EQ(at(pixels, 17, 41), kBlack) << "outside the element";
    // The square is (50, 0) .. (250, 200) in the element; the border of 4 insets it by 4 x 250 / n across
    // and 4 x 200 / n down (its right and bottom edges over the module count), and the top-left finder's
    // corner module is dark.
    const float left = 70.0f + 4.0f * 250.0f / static_cast<float>(modules);
    const float top = 40.0f + 4.0f * 200.0f / static_cast<float>(modules);
    EXPECT_EQ(at(pixels, static_cast<int>(left) + 1, static_cast<int>(top) + 1), kBlack);
    EXPECT_EQ(at(pixels, static_cast<int>(left) - 2, static_cast<int>(top) + 1), kWhite);

    // Without a border the code fills the square, light modules in the element's colour.
    qr->setBorder(0);
    qr->setColor(0, 0, 255, 255);
    pixels = drawn();
    EXPECT_EQ(at(pixels, 71, 41), kBlack) << "the finder's corner at the square's corner";
    const float module = 200.0f / static_cast<float>(modules);
    EXPECT_EQ(at(pixels, static_cast<int>(70.0f + 7.5f * module), 41), (Rgba{0, 0, 255, 255}))
        << "the light separator beside the finder";
    EXPECT_EQ(at(pixels, 30, 100), kBlack) << "no backing without a border";
}

TEST_F(QRCodeDrawTest, ATextTooLongForTheLevelLeavesNothing) {
    auto* qr = build<UIQRCodeElement>("qrcodepanel(qr) x=0; y=0; w=200; h=200; {}");
    ASSERT_NE(qr, nullptr);
    qr->setText("ABCDE", UIQRCodeElement::High);
    qr->setBorder(4);
    EXPECT_EQ(decoded(drawn()), "ABCDE");
    test::LogCapture log;
    qr->setText(std::string(3000, 'x'), UIQRCodeElement::Quartile);
    ASSERT_FALSE(log.errors().empty());
    EXPECT_EQ(log.errors().back(), "Wrong size for QR code: 3000");
    EXPECT_EQ(qr->code().texture(), nullptr);
    EXPECT_EQ(at(drawn(), 100, 100), kBlack) << "the previous code is gone";

    qr->setText("", UIQRCodeElement::High);
    EXPECT_EQ(log.errors().size(), 1u) << "an empty text is no error";
    EXPECT_EQ(qr->code().texture(), nullptr);
}

} // namespace
} // namespace F2
