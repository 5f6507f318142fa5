#include "engine/ui/traderoom/ContextMenuPopup.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/traderoom/InMemoryUserSettingsStore.h"
#include "engine/ui/traderoom/PopupEvents.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

// The program's pack with a bus whose incoming tasks the test drains, as the frame loop does.
class BusContext final : public AppContext {
public:
    MVMessageQueueImpl bus{"test"};

protected:
    ResourceManager* contextResources() override { return &m_resources; }
    MVMessageQueueImpl* contextMessageQueue() override { return &bus; }

private:
    ResourceManager m_resources{&io::embeddedResourcePack()};
};

ContextMenuItem item(const std::string& id, bool checked, bool enabled = true, const std::string& hint = {}) {
    ContextMenuItem made;
    made.id = id;
    made.checked = checked;
    made.name = "name of " + id;
    made.hint = hint;
    made.enabled = enabled;
    return made;
}

// The popup over the fixture's tree: what the bus announces is written down as text, and the popup manager's
// part (showing the root where EventShowPopup says) is played by the test.
class ContextMenuTest : public test::CompositeFixture {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        AppContext::setCurrent(&m_context);
        IUserSettingsStore::install(&m_settings);
        m_handlers.push_back(m_context.bus.addHandler<EventMenuItemClicked>(
            [this](const std::string& menu, const ContextMenuItem& clicked) {
                m_events.push_back("clicked " + menu + " " + clicked.id + (clicked.checked ? " on" : " off"));
            }));
        m_handlers.push_back(m_context.bus.addHandler<EventApplyMenuItems>(
            [this](const std::string& menu) { m_events.push_back("items " + menu); }));
        m_handlers.push_back(m_context.bus.addHandler<EventApplyMenuChoice>(
            [this](const std::string& menu, const std::string& chosen) {
                m_events.push_back("choice " + menu + " " + chosen);
            }));
        m_handlers.push_back(m_context.bus.addHandler<EventShowPopup>(
            [this](UIElement* popup, float x, float y, int placement, bool flag) {
                m_shownAt = {x, y};
                EXPECT_EQ(placement, 6);
                EXPECT_TRUE(flag);
                popup->setPosition(x, y);
                root->appendChild(popup);
            }));
    }
    void TearDown() override {
        ContextMenuPopup::destroyInstance();
        IUserSettingsStore::install(nullptr);
        AppContext::clearCurrent(&m_context);
        CompositeFixture::TearDown();
    }
    // Sets up and shows the menu, then runs the frame's task drain.
    void show(int kind, const std::string& menu, const std::vector<ContextMenuItem>& items, float x = 300,
              float y = 100, bool above = false) {
        setContextMenuKind(kind);
        setContextMenuHeader("");
        setContextMenuId(menu);
        setContextMenuItems(items);
        showContextMenu(x, y, above);
        drain();
        frame();
    }
    void drain() { m_context.bus.processTasks(); }
    UIElement* row(std::size_t index) { return ContextMenuPopup::instance().itemList()->childAt(index); }
    bool marked(std::size_t index) { return row(index)->findChild("bCheck")->isVisible(); }
    std::string nameClass(std::size_t index) {
        return std::string(row(index)->findChild("bName")->className().view());
    }

    BusContext m_context;
    InMemoryUserSettingsStore m_settings;
    std::vector<std::shared_ptr<void>> m_handlers;
    std::vector<std::string> m_events;
    std::pair<float, float> m_shownAt{-1, -1};
};

TEST_F(ContextMenuTest, CheckRowsToggleStoreAndAnnounceAfterTheFrame) {
    show(ContextMenuPopup::CheckList, "columns",
         {item("a", false), item("b", true), item("c", false, true, "hint")});
    ASSERT_NE(ContextMenuPopup::instance().root()->parent(), nullptr) << "shown through EventShowPopup";
    EXPECT_EQ(nameClass(1), "labelSolid");
    EXPECT_EQ(nameClass(0), "label");
    EXPECT_FALSE(row(2)->findChild("pSeparator")->isVisible()) << "no separator under the last row";
    EXPECT_TRUE(row(1)->findChild("pSeparator")->isVisible());

    click(row(1)->findChild("bName"));
    EXPECT_TRUE(m_events.empty()) << "nothing is posted inside the click";
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(nameClass(1), "label");
    drain();
    EXPECT_EQ(m_events, (std::vector<std::string>{"clicked columns b off", "items columns"}));

    m_events.clear();
    click(row(1));
    drain();
    EXPECT_EQ(m_events, (std::vector<std::string>{"clicked columns b on", "items columns"}));
    EXPECT_TRUE(marked(1));
    const auto stored = m_settings.contextMenuItems()->at("columns");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].id, "b");
    EXPECT_TRUE(stored[1].checked);
    EXPECT_FALSE(stored[0].checked);
    EXPECT_EQ(stored[2].name, "") << "only id and checked are kept";

    // Shown again without items: the rows come from the stored list.
    show(ContextMenuPopup::CheckList, "columns", {});
    EXPECT_EQ(ContextMenuPopup::instance().itemList()->childCount(), 3u);
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(0));
}

TEST_F(ContextMenuTest, ARadioClickChoosesOneRowAndADisabledRowIgnoresClicks) {
    show(ContextMenuPopup::RadioList, "mode",
         {item("one", true), item("two", false), item("off", false, false)});
    click(row(1));
    EXPECT_TRUE(m_events.empty());
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    drain();
    EXPECT_EQ(m_events, (std::vector<std::string>{"choice mode two"}));
    EXPECT_EQ(m_settings.stringSetting("mode"), "two");

    m_events.clear();
    click(row(1));
    drain();
    EXPECT_EQ(m_events, (std::vector<std::string>{"choice mode two"})) << "the same choice again";
    EXPECT_TRUE(marked(1));

    m_events.clear();
    click(row(2));
    drain();
    EXPECT_TRUE(m_events.empty());
    EXPECT_FALSE(marked(2));
    EXPECT_TRUE(marked(1));
}

TEST_F(ContextMenuTest, ThePopupIsAsHighAsItsRowsUpTo300WithTheBarOnlyWhenTheyAreTaller) {
    show(ContextMenuPopup::CheckList, "short", {item("a", true), item("b", false)});
    ContextMenuPopup& popup = ContextMenuPopup::instance();
    const float content = popup.content()->getHeight();
    EXPECT_GT(content, 50.0f);
    EXPECT_LT(content, 300.0f);
    EXPECT_FLOAT_EQ(popup.root()->getHeight(), content);
    EXPECT_FALSE(popup.scrollBar()->isVisible());

    std::vector<ContextMenuItem> many;
    for (int i = 0; i < 20; ++i)
        many.push_back(item("i" + std::to_string(i), i % 2 == 0));
    show(ContextMenuPopup::CheckList, "long", many);
    EXPECT_GT(popup.content()->getHeight(), 300.0f);
    EXPECT_FLOAT_EQ(popup.root()->getHeight(), 300.0f);
    EXPECT_TRUE(popup.scrollBar()->isVisible());
}

TEST_F(ContextMenuTest, TheMenuIsCentredBelowThePointAndKeptInsideTheScreen) {
    const std::vector<ContextMenuItem> items{item("a", true)};
    show(ContextMenuPopup::CheckList, "m", items, 5, 100);
    const float width = ContextMenuPopup::instance().itemList()->getWidth();
    EXPECT_FLOAT_EQ(width, 220.0f);
    EXPECT_EQ(m_shownAt, std::make_pair(10.0f, 100.0f));
    show(ContextMenuPopup::CheckList, "m", items, 400, 100);
    EXPECT_EQ(m_shownAt, std::make_pair(400.0f - width / 2, 100.0f));
    const float screen = MVScreen::instance()->width();
    show(ContextMenuPopup::CheckList, "m", items, screen - 20, 3);
    EXPECT_EQ(m_shownAt, std::make_pair(screen - width - 10, 10.0f));
    show(ContextMenuPopup::CheckList, "m", items, 400, 250, true);
    EXPECT_EQ(m_shownAt, std::make_pair(400.0f, 250.0f - ContextMenuPopup::instance().root()->getHeight()));
}

TEST_F(ContextMenuTest, NothingIsShownWithoutAKindAMenuIdOrItems) {
    show(ContextMenuPopup::None, "m", {item("a", true)});
    show(ContextMenuPopup::CheckList, "", {item("a", true)});
    show(ContextMenuPopup::CheckList, "never stored", {});
    EXPECT_EQ(m_shownAt, std::make_pair(-1.0f, -1.0f));
}

TEST_F(ContextMenuTest, ThePortfolioViewMenuChecksTheStoredModeAndStoresTheChoice) {
    const struct {
        const char* stored;
        bool gridChecked;
    } cases[] = {{nullptr, false}, {"grid", true}, {"leftpanel", false}, {"tiles", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        if (c.stored) {
            m_settings.setStringSetting("portfolioViewMode", c.stored);
            m_settings.commitStringSettings();
        }
        showPortfolioViewMenu(100, 20, 300, 40);
        drain();
        frame();
        EXPECT_EQ(m_shownAt.second, 40.0f);
        EXPECT_EQ(ContextMenuPopup::instance().itemOf(row(0))->id, "grid");
        EXPECT_EQ(marked(0), c.gridChecked);
        EXPECT_EQ(marked(1), !c.gridChecked);
        EXPECT_TRUE(ContextMenuPopup::instance().header()->isVisible());
    }
    m_events.clear();
    click(row(0));
    drain();
    EXPECT_EQ(m_events, (std::vector<std::string>{"choice portfolioViewMode grid"}));
    EXPECT_EQ(m_settings.stringSetting("portfolioViewMode"), "grid");
}

} // namespace
} // namespace F2
