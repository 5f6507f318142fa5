#include "engine/ui/controls/UIPlaceholderImage.h"

#include "engine/io/testing/TempDir.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/renderer/shared/testing/FakeDevice.h"
#include "engine/ui/controls/testing/CompositeFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace F2 {
namespace {

using renderer::testing::encodePng;
using renderer::testing::gradient;

// A device without pixels that takes textures up to 8192 texels a side.
class SizedDevice : public renderer::shared::testing::FakeDevice {
public:
    SizedDevice() { m_capabilities.maxTextureSize = 8192; }
};

// Placeholder images over an atlas manager on a device without pixels: "logo" is an item of an atlas in
// the pack, files load on a worker and arrive through the bus, whose tasks the test runs.
class PlaceholderImageTest : public test::CompositeFixture {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        ::setenv("TMPDIR", m_dir.path().c_str(), 1);
        m_context.setPack(test::programEntriesWithAtlasItem("logo"));
        AppContext::setCurrent(&m_context);
        m_atlases = std::make_unique<renderer::AtlasManager>(&m_device);
        renderer::AtlasManager::setCurrent(m_atlases.get());
    }
    void TearDown() override {
        renderer::AtlasManager::clearCurrent(m_atlases.get());
        m_atlases.reset();
        AppContext::setCurrent(&test::programPack());
        CompositeFixture::TearDown();
        ::unsetenv("TMPDIR");
    }
    UIPlaceholderImage* makeImage(const std::string& attributes = "") {
        auto* image =
            buildAs<UIPlaceholderImage>("placeholderimage(piSourceIcon) w=32; h=32; " + attributes + " {}");
        if (image)
            image->onImageLoaded = [this] { ++loaded; };
        return image;
    }
    // A picture file the atlas manager loads on a worker; its name without the extension.
    std::string picture() {
        const std::string path = m_dir.file("source.png");
        renderer::testing::writeFile(path, encodePng(gradient(20, 20), 20, 20));
        return path.substr(0, path.size() - 4);
    }
    bool arrived(const std::string& name) {
        const renderer::Sprite* sprite = m_atlases->getImage(name);
        return m_context.runTasksUntil(
            [sprite] { return sprite && !(sprite->flags & renderer::Sprite::Loading); });
    }

    test::TempDir m_dir;
    renderer::testing::MainThreadContext m_context;
    SizedDevice m_device;
    std::unique_ptr<renderer::AtlasManager> m_atlases;
    int loaded = 0;
};

TEST_F(PlaceholderImageTest, MarkupSizesThePlaceholderAndItsTextShowsOnceThePartsExist) {
    UIPlaceholderImage* image = makeImage("placeholder=N; placeholderSize=16; placeholderFontScale=0.254;");
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->placeholderPanel(), nullptr);
    ASSERT_NE(image->placeholderLabel(), nullptr);
    EXPECT_EQ(image->placeholderLabel()->parent(), image->placeholderPanel());
    EXPECT_TRUE(image->placeholderPanel()->isVisible());
    EXPECT_EQ(image->placeholderLabel()->text(), "N") << "set before the parts, shown after";
    EXPECT_FLOAT_EQ(image->placeholderPanel()->getWidth(), 16.0f)
        << "the markup's size over the template's 24";
    EXPECT_FLOAT_EQ(image->placeholderPanel()->getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(image->placeholderLabel()->fontScale(), 0.254f);
    EXPECT_EQ(image->getAttribute("placeholderSize"), "16");
    EXPECT_EQ(image->getAttribute("placeholderFontScale"), "0.254");

    image->setPlaceholderSize(20.0f);
    EXPECT_FLOAT_EQ(image->placeholderPanel()->getWidth(), 20.0f);
    image->rebuildParts();
    EXPECT_EQ(image->placeholderLabel()->text(), "N");
    EXPECT_FLOAT_EQ(image->placeholderPanel()->getWidth(), 20.0f) << "kept values go to the new parts";
}

TEST_F(PlaceholderImageTest, ThePlaceholderShowsUntilALoadingImageArrives) {
    UIPlaceholderImage* image = makeImage("placeholder=R;");
    image->placeholderPanel()->hide();
    const std::string name = picture();
    image->setImage(name);
    EXPECT_EQ(image->backgroundName(), name) << "the widget itself shows the image";
    EXPECT_TRUE(image->placeholderPanel()->isVisible()) << "shown while the image loads";
    EXPECT_EQ(loaded, 0);

    ASSERT_TRUE(arrived(name));
    EXPECT_FALSE(image->placeholderPanel()->isVisible());
    EXPECT_EQ(loaded, 1);
}

TEST_F(PlaceholderImageTest, ImagesAtHandAnswerAtOnceAndMissingOnesLeaveThePlaceholder) {
    UIPlaceholderImage* image = makeImage("placeholder=A;");
    image->setImage("");
    EXPECT_EQ(image->backgroundName(), "") << "an empty name changes nothing";
    EXPECT_TRUE(image->placeholderPanel()->isVisible());

    image->setImage("no_such_picture");
    EXPECT_TRUE(image->placeholderPanel()->isVisible());
    EXPECT_EQ(loaded, 0);

    image->setImage("logo");
    EXPECT_FALSE(image->placeholderPanel()->isVisible()) << "hidden before setImage returned";
    EXPECT_EQ(loaded, 1);
}

TEST_F(PlaceholderImageTest, AWidgetDestroyedBeforeItsImageArrivesIsLeftAlone) {
    UIPlaceholderImage* image = makeImage();
    const std::string name = picture();
    image->setImage(name);
    image->deleteLater();
    UIElement::deletePending();
    ASSERT_TRUE(arrived(name));
    EXPECT_EQ(loaded, 0);
}

} // namespace
} // namespace F2
