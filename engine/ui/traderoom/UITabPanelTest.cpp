#include "engine/ui/traderoom/UITabPanel.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/controls/UIFrame.h"
#include "engine/ui/traderoom/testing/TabsFixture.h"
#include "engine/ui/widgets/TabRecord.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2::test {
namespace {

class UITabPanelTest : public TabsFixture {
protected:
    UITabPanel* make(const std::string& attributes, const std::string& pages) {
        panel = buildAs<UITabPanel>("tabpanel(switcher) " + attributes + " {" + pages + "}");
        const auto name = [](const UITabPanel::Element& e) { return e ? e->page->name().str() : "-"; };
        panel->onSwitchStarted = [this, name](auto left, auto entered) {
            log.push_back("started " + name(left) + ">" + name(entered));
        };
        panel->onSwitch = [this, name](auto left, auto entered) {
            log.push_back("switch " + name(left) + ">" + name(entered));
        };
        panel->setOnSwitchFinished([this, name](auto left, auto entered) {
            log.push_back("finished " + name(left) + ">" + name(entered));
        });
        frame(0);
        return panel;
    }
    UIElement* page(const char* name) const { return panel->findChild(name); }

    UITabPanel* panel = nullptr;
    std::vector<std::string> log;
};

const char* kThreePages = "panel(login) text=Login; h=100; {}"
                          "panel(register) text=Register; h=160; {}"
                          "panel(reset) text=Reset; h=120; isVisible=false; {}";

TEST_F(UITabPanelTest, BuildsPagesSideBySideWithATitleEach) {
    make("w=400; h=auto;", kThreePages);
    ASSERT_TRUE(panel->built());
    EXPECT_EQ(log, (std::vector<std::string>{"started ->login"}));
    ASSERT_NE(panel->currentElement(), nullptr);
    EXPECT_EQ(panel->currentElement()->page, page("login"));
    ASSERT_EQ(panel->titlesRow()->childCount(), 3u);
    EXPECT_EQ(panel->titlesRow()->childAt(1)->text(), "Register");
    EXPECT_EQ(page("register")->text(), "") << "the page's text went to its title";
    EXPECT_EQ(page("register")->parent(), panel->pagesStrip());
    EXPECT_FLOAT_EQ(page("register")->getWidth(), 400.0f);
    EXPECT_FLOAT_EQ(panel->titlesRow()->childAt(0)->getWidth(), 200.0f) << "half the row: two visible pages";
    EXPECT_FALSE(panel->titlesRow()->childAt(2)->isVisible()) << "the hidden page's title";
    frame(0);
    EXPECT_FLOAT_EQ(panel->clipPanel()->getHeight(), 100.0f) << "the first page's height";
    UIElement* firstSeparator = panel->titlesRow()->childAt(0)->findChildByClass("separator");
    UIElement* secondSeparator = panel->titlesRow()->childAt(1)->findChildByClass("separator");
    EXPECT_FALSE(firstSeparator->isVisible());
    EXPECT_TRUE(secondSeparator->isVisible());
    EXPECT_FLOAT_EQ(secondSeparator->getHeight(), 40.0f);
}

// A click on a title slides the strip: the start and the switch at once, the end when the slide ends; the
// clip follows the new page's height.
TEST_F(UITabPanelTest, AnAnimatedSwitchReportsItsStartAndItsEnd) {
    make("w=400; h=auto;", kThreePages);
    log.clear();
    click(panel->titlesRow()->childAt(1));
    EXPECT_EQ(log, (std::vector<std::string>{"started login>register", "switch login>register"}));
    EXPECT_EQ(panel->currentElement()->page, page("register"));
    frame(100);
    EXPECT_LT(panel->pagesStrip()->x(), 0.0f);
    EXPECT_GT(panel->pagesStrip()->x(), -400.0f);
    EXPECT_GT(panel->clipPanel()->getHeight(), 100.0f);
    run(300);
    EXPECT_EQ(log.back(), "finished login>register");
    EXPECT_FLOAT_EQ(panel->pagesStrip()->x(), -400.0f);
    EXPECT_FLOAT_EQ(panel->clipPanel()->getHeight(), 160.0f);
    EXPECT_TRUE(page("login")->isVisible()) << "the old page stays after the slide";

    log.clear();
    EXPECT_FALSE(panel->selectPage(page("register"))) << "the page in view";
    EXPECT_FALSE(panel->selectPage(page("reset"))) << "hidden at the build";
    EXPECT_FALSE(panel->selectPage(root));
    EXPECT_TRUE(log.empty());
}

TEST_F(UITabPanelTest, AnImmediateSwitchReportsStartEndAndSwitchInOrder) {
    make("w=400; h=auto;", kThreePages);
    ASSERT_TRUE(panel->selectPage(page("register"), true));
    ASSERT_TRUE(panel->selectPage(page("login"), true));
    EXPECT_EQ(
        log, (std::vector<std::string>{"started ->login", "started login>register", "finished login>register",
                                       "switch login>register", "started register>login",
                                       "finished register>login", "switch register>login"}));
    EXPECT_TRUE(page("login")->isVisible());
    EXPECT_FALSE(page("register")->isVisible());
    EXPECT_FLOAT_EQ(panel->pagesStrip()->x(), 0.0f);
    EXPECT_FLOAT_EQ(panel->clipPanel()->getHeight(), 100.0f) << "at once";
}

TEST_F(UITabPanelTest, TheSwitchPanelHasNoTitlesAndALoadingOverlay) {
    make("template=switchpanel; w=400; h=300;", "panel(a) text=A; {} panel(b) text=B; {}");
    EXPECT_EQ(panel->titlesRow(), nullptr);
    ASSERT_NE(panel->loadingFrame(), nullptr);
    EXPECT_FALSE(panel->loadingFrame()->isVisible());
    EXPECT_FLOAT_EQ(page("b")->getHeight(), 300.0f) << "pages fill a panel of fixed height";
    EXPECT_TRUE(panel->selectPage(page("b")));
    run(400);
    EXPECT_EQ(log.back(), "finished a>b");
    EXPECT_FLOAT_EQ(panel->pagesStrip()->x(), -400.0f);
}

// Keyboard navigation reaches only the page in view.
TEST_F(UITabPanelTest, OnlyThePageInViewTakesTheFocus) {
    make("w=400; h=auto;", kThreePages);
    EXPECT_TRUE(TabRecord::isFocusable(page("login")));
    EXPECT_FALSE(TabRecord::isFocusable(page("register")));
    ASSERT_TRUE(panel->selectPage(page("register"), true));
    EXPECT_TRUE(TabRecord::isFocusable(page("register")));
}

TEST_F(UITabPanelTest, BeforeTheBuildNothingIsSelectableAndClonesAreRefused) {
    auto* unbuilt = buildAs<UITabPanel>("tabpanel() w=100; h=100; { panel(p) {} }");
    EXPECT_EQ(unbuilt->currentElement(), nullptr);
    EXPECT_FALSE(unbuilt->selectPage(unbuilt->findChild("p")));
    LogCapture capture;
    UIElement* copy = unbuilt->clone();
    EXPECT_TRUE(capture.hasError("UITabPanel::clone() is not implemented"));
    EXPECT_EQ(dynamic_cast<UITabPanel*>(copy), nullptr);
    delete copy;
}

} // namespace
} // namespace F2::test
