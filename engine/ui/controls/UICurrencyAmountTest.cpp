#include "engine/ui/controls/UICurrencyAmount.h"

#include "engine/io/testing/TempDir.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace F2 {
namespace {

// Amounts laid out with the program's fonts on the headless device. The atlas of the pack holds the icon
// "balances:XYZ"; the server's currency list has the codes "XYZ" (icon "icons:xyz") and "TNT" (icon
// "icons:tnt"), which the built-in table does not know.
class CurrencyAmountTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_gpu.device())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        ::setenv("TMPDIR", m_dir.path().c_str(), 1);
        m_fonts = std::make_unique<renderer::testing::FontEnvironment>();
        test::prepareCompositeMarkup();
        m_context.setPack(test::programEntriesWithAtlasItem("balances:XYZ"));
        AppContext::setCurrent(&m_context);
        renderer::api::IDevice* device = m_gpu.device();
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource([device] { return device; });
        MVRenderer::instance();
        setServerCurrencyLookup([](const std::string& code) -> std::optional<ServerCurrency> {
            if (code == "XYZ" || code == "TNT")
                return ServerCurrency{code, "", "", 2, code == "XYZ" ? "icons:xyz" : "icons:tnt"};
            return std::nullopt;
        });
        m_savedScreen = *MVScreen::instance();
        MVScreen::instance()->setSize(800, 600, 0, false);
        root = new UIElement();
        root->setSize(800.0f, 600.0f);
    }
    void TearDown() override {
        if (!root)
            return;
        delete root;
        UIElement::deletePending();
        setServerCurrencyLookup({});
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        AppContext::setCurrent(&test::programPack());
        *MVScreen::instance() = m_savedScreen;
        m_fonts.reset();
        ::unsetenv("TMPDIR");
    }
    UICurrencyAmount* make(const std::string& attributes = "") {
        return test::buildMarkup<UICurrencyAmount>(root,
                                                   "currencyAmount(ca) x=10; y=10; " + attributes + " {}");
    }
    static float capital(float scale) {
        return MVRenderer::instance()->canvas()->measureText("default", "A", scale).second;
    }
    static float bottom(UIElement* label) { return label->getY() + label->getHeight(); }

    renderer::testing::HeadlessDevice m_gpu;
    test::TempDir m_dir;
    std::unique_ptr<renderer::testing::FontEnvironment> m_fonts;
    renderer::testing::MainThreadContext m_context;
    test::TestUIEnvironment m_environment;
    UIElement* root = nullptr;
    MVScreen m_savedScreen;
};

TEST_F(CurrencyAmountTest, TheMarkupsFormatReachesThePartsWhenTheyAreBuilt) {
    UICurrencyAmount* amount = make("fontScaleCurrency=0.198; spacerSize=6; classCurrency=labelWhite; "
                                    "fontAmount=robotobold;");
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(amount->amountLabel(), nullptr);
    ASSERT_NE(amount->currencyLabel(), nullptr);
    ASSERT_NE(amount->currencyIcon(), nullptr);
    EXPECT_EQ(amount->getAttribute("fontScaleCurrency"), "0.198");
    EXPECT_EQ(amount->getAttribute("fontAmount"), "robotobold");
    EXPECT_FLOAT_EQ(amount->amountLabel()->fontScale(), 0.254f);
    EXPECT_FLOAT_EQ(amount->currencyLabel()->fontScale(), 0.198f);
    EXPECT_EQ(amount->currencyLabel()->className().str(), "labelWhite");
    EXPECT_EQ(amount->amountLabel()->className().str(), "labelSolid");
    EXPECT_FLOAT_EQ(amount->currencyLabel()->getMargins().left, 6.0f);
    EXPECT_FLOAT_EQ(amount->currencyIcon()->getMargins().left, 6.0f);
    ASSERT_NE(amount->amountLabel()->font(), nullptr);
    EXPECT_NE(amount->amountLabel()->font(), amount->currencyLabel()->font());

    // Attributes set later wait for the next formatting.
    EXPECT_TRUE(amount->setAttribute("spacerSize", "9"));
    EXPECT_FLOAT_EQ(amount->currencyLabel()->getMargins().left, 6.0f);
    amount->applyFormat();
    EXPECT_FLOAT_EQ(amount->currencyLabel()->getMargins().left, 9.0f);
    amount->setSpacing(2.0f);
    EXPECT_FLOAT_EQ(amount->currencyIcon()->getMargins().left, 2.0f);
    EXPECT_EQ(amount->getAttribute("spacerSize"), "9");
}

TEST_F(CurrencyAmountTest, TheSmallerTextMovesDownSoThatBothSitOnOneBaseline) {
    struct Case {
        float amountScale;
        float currencyScale;
    };
    for (const Case& c : {Case{0.254f, 0.254f}, Case{0.254f, 0.198f}, Case{0.2f, 0.3f}}) {
        UICurrencyAmount* amount =
            make(fmt::format("fontScaleAmount={}; fontScaleCurrency={};", c.amountScale, c.currencyScale));
        ASSERT_NE(amount, nullptr);
        amount->setAmountText("1,234.50", "XYZ", false);
        root->updateLayout();
        UIElement* amountLabel = amount->amountLabel();
        UIElement* currencyLabel = amount->currencyLabel();
        const float difference = capital(c.amountScale) - capital(c.currencyScale);
        EXPECT_FLOAT_EQ(currencyLabel->y(), std::max(difference, 0.0f)) << c.currencyScale;
        EXPECT_FLOAT_EQ(amountLabel->y(), std::max(-difference, 0.0f)) << c.amountScale;
        EXPECT_GT(currencyLabel->getHeight(), 5.0f);
        EXPECT_NEAR(bottom(amountLabel), bottom(currencyLabel), 0.5f)
            << c.amountScale << " " << c.currencyScale;
        EXPECT_GT(currencyLabel->getX(), amountLabel->getX() + amountLabel->getWidth()) << "after the amount";
        amount->deleteLater();
        UIElement::deletePending();
    }
}

TEST_F(CurrencyAmountTest, TheCurrencyShowsAsSymbolTextOrIcon) {
    struct Case {
        const char* currency;
        bool showIcon;
        const char* text;
        bool currencyShown;
        bool iconShown;
        const char* icon;
    };
    const Case cases[] = {
        {"USD", false, "$1,234.50", false, false, ""},
        {"USD", true, "$1,234.50", false, false, ""},
        {"EUR", false, "€1,234.50", false, false, ""},
        {"XYZ", false, "1234.500", true, false, "balances:XYZ"},
        {"XYZ", true, "1234.500", false, true, "balances:XYZ"},
        {"TNT", true, "1234.500", false, true, "icons:tnt"},
        {"", false, "1,234.50", false, false, ""},
    };
    UICurrencyAmount* amount = make();
    for (const Case& c : cases) {
        amount->setAmount(1234.5, 0, c.currency, c.showIcon);
        EXPECT_EQ(amount->amountLabel()->text(), c.text) << c.currency << " " << c.showIcon;
        EXPECT_EQ(amount->currencyLabel()->isVisible(), c.currencyShown) << c.currency << " " << c.showIcon;
        EXPECT_EQ(amount->currencyIcon()->isVisible(), c.iconShown) << c.currency << " " << c.showIcon;
        EXPECT_EQ(amount->currencyIcon()->backgroundName(), c.icon) << c.currency;
        if (c.currencyShown) {
            EXPECT_EQ(amount->currencyLabel()->text(), c.currency);
        }
    }

    amount->setAmountText("12", "", false);
    EXPECT_FALSE(amount->currencyLabel()->isVisible());
    EXPECT_FALSE(amount->currencyIcon()->isVisible());
    amount->setAmountText("12", "TNT", false);
    EXPECT_TRUE(amount->currencyLabel()->isVisible());
    amount->setAmountText("12", "TNT", true);
    EXPECT_FALSE(amount->currencyLabel()->isVisible());
    EXPECT_TRUE(amount->currencyIcon()->isVisible());
}

} // namespace
} // namespace F2
