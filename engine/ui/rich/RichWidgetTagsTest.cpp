#include "engine/ui/rich/RichWidgetTags.h"

#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/rich/UIAnimatedSprite.h"
#include "engine/ui/rich/UICollapsibleLabel.h"
#include "engine/ui/rich/UIElidedLabel.h"
#include "engine/ui/rich/UIGridColorPicker.h"
#include "engine/ui/rich/UIPreloader.h"
#include "engine/ui/rich/UIQRCodeElement.h"
#include "engine/ui/rich/UIWebCamera.h"
#include "engine/ui/rich/UIWebView.h"
#include "engine/ui/rich/testing/RichFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <typeindex>

namespace F2 {
namespace {

class RichWidgetTagsTest : public test::RichFixture {
protected:
    void SetUp() override {
        ::setenv("ZR_CAMERA_DEVICE", "/nonexistent/video0", 1);
        RichFixture::SetUp();
    }
    void TearDown() override {
        RichFixture::TearDown();
        ::unsetenv("ZR_CAMERA_DEVICE");
    }
};

TEST_F(RichWidgetTagsTest, EveryTagMakesItsWidgetWithItsAttributesOverTheElementsOnes) {
    const struct {
        const char* tag;
        std::type_index type;
        int kind;
    } tags[] = {
        {"animatedsprite", typeid(UIAnimatedSprite), 10},
        {"collapsiblelabel", typeid(UICollapsibleLabel), 11},
        {"elidedLabel", typeid(UIElidedLabel), 5},
        {"preloader", typeid(UIPreloader), 5},
        {"qrcodepanel", typeid(UIQRCodeElement), 0},
        {"gridcolorpicker", typeid(UIGridColorPicker), 0},
        {"webview", typeid(UIWebView), 15},
        {"webcamera", typeid(UIWebCamera), 5},
    };
    registerRichWidgets();
    for (const auto& t : tags) {
        SCOPED_TRACE(t.tag);
        UIElement* made = build<UIElement>(std::string(t.tag) + "(w) x=3; w=40; h=20; alpha=0.5; {}");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(std::type_index(typeid(*made)), t.type);
        EXPECT_EQ(made->kind(), t.kind);
        EXPECT_EQ(std::string(made->typeName().str()), t.tag) << "style sheets match it by its tag";
        EXPECT_EQ(made->getAttribute("alpha"), "0.5") << "the element's attributes behind its own";
        EXPECT_FLOAT_EQ(made->getWidth(), 40.0f);
        const ElementClassInfo* record = ElementClassRegistry::instance().find(*made);
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->base, nullptr);
        made->deleteLater();
    }
    // A second registration of a tag keeps the first creator.
    UIBuilder::registerElement("qrcodepanel", [] { return new UIElement(); });
    EXPECT_NE(build<UIQRCodeElement>("qrcodepanel(q) {}"), nullptr);
}

} // namespace
} // namespace F2
