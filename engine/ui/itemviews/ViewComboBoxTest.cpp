#include "engine/ui/itemviews/ViewComboBox.h"

#include "engine/base/AppContext.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/itemviews/ComboBoxList.h"
#include "engine/ui/itemviews/ViewFrame.h"
#include "engine/ui/itemviews/testing/ItemViewFixture.h"
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/models/ModelSortFilterProxy.h"
#include "engine/ui/styles/testing/StylePackContext.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

using Direction = ViewComboBox::DropDirection;
using renderer::canvas::RectF;

// A proxy that keeps the rows whose text contains the owner's filter text.
class TextFilterProxy : public ModelSortFilterProxy {
public:
    using ModelSortFilterProxy::ModelSortFilterProxy;
    void setFilterText(std::string text) {
        m_text = std::move(text);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const ModelIndex& sourceParent) const override {
        const std::string text = sourceModel()->index(sourceRow, 0, sourceParent).data("display").toString();
        return text.find(m_text) != std::string::npos;
    }

private:
    std::string m_text;
};

// Combo boxes of 100 x 20 on the 400 x 400 screen, showing their items through 20-high rows; the pointer
// and keys go through the input state.
class ViewComboBoxTest : public test::ItemViewFixture {
protected:
    ViewComboBox* makeCombo(float x, float y, std::vector<std::string> texts = {"a", "b", "c"}) {
        auto* combo = new ViewComboBox();
        combo->setPosition(x, y);
        combo->setSize(100.0f, 20.0f);
        combo->setListAnimation(false);
        combo->setHeaderFactory(rows);
        combo->setListFactory(rows);
        root->appendChild(combo);
        auto model = std::make_shared<ModelItemsList>();
        model->setTexts(texts, "display");
        combo->setModel(model);
        drawn();
        return combo;
    }
    void click(float x, float y) {
        test::pointerPress(x, y);
        test::pointerRelease(x, y);
        step();
    }
    void key(int code) {
        InputState& input = InputState::instance();
        input.pushKey(code, true, ++m_keyTime * 1'000'000);
        input.pushKey(code, false, ++m_keyTime * 1'000'000);
        input.processEvents();
        step();
    }
    static std::string headerText(ViewComboBox* combo) {
        UIElement* shown = combo->header()->shownElement();
        return shown && combo->header()->isVisible() ? shown->text() : std::string("<none>");
    }
    static RectF listRect(ViewComboBox* combo) { return combo->list()->getGlobalRect(false); }

    std::shared_ptr<test::RowFactory> rows = std::make_shared<test::RowFactory>();
    std::int64_t m_keyTime = 0;
};

TEST_F(ViewComboBoxTest, APressOpensTheListBesideItAndAPressOnItOrElsewhereClosesIt) {
    ViewComboBox* combo = makeCombo(20.0f, 20.0f);
    std::vector<bool> shown;
    auto keep = combo->listShown.connect([&](bool on) { shown.push_back(on); });
    click(50.0f, 30.0f);
    ASSERT_TRUE(combo->isOpen());
    EXPECT_EQ(combo->list()->parent(), root) << "the list lives in the holder, not under the combo box";
    EXPECT_EQ(combo->holder(), root);
    EXPECT_TRUE(combo->list()->isVisible());
    EXPECT_EQ(listRect(combo), (RectF{20.0f, 40.0f, 120.0f, 108.0f})) << "three rows of 20 and margins of 4";
    EXPECT_EQ(combo->list()->view()->shownRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(combo->expandElement()->angle(), 180.0f);

    click(50.0f, 30.0f);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_FALSE(combo->list()->isVisible());
    EXPECT_EQ(combo->expandElement()->angle(), 0.0f);

    click(50.0f, 30.0f);
    ASSERT_TRUE(combo->isOpen());
    click(300.0f, 300.0f);
    EXPECT_FALSE(combo->list()->isVisible()) << "a press elsewhere hides the list";
    EXPECT_FALSE(combo->isOpen()) << "and the next update closes the combo box";
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ViewComboBoxTest, OpeningAnotherComboBoxClosesTheFirstOnesList) {
    ViewComboBox* first = makeCombo(20.0f, 20.0f);
    ViewComboBox* second = makeCombo(200.0f, 20.0f);
    click(50.0f, 30.0f);
    ASSERT_TRUE(first->isOpen());
    click(250.0f, 30.0f);
    EXPECT_TRUE(second->isOpen());
    EXPECT_FALSE(first->isOpen());
    EXPECT_FALSE(first->list()->isVisible());
}

TEST_F(ViewComboBoxTest, NothingOpensWithoutRowsOrColumns) {
    ViewComboBox* combo = makeCombo(20.0f, 20.0f, {});
    int shown = 0;
    auto keep = combo->listShown.connect([&](bool) { ++shown; });
    click(50.0f, 30.0f);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(shown, 0);
}

// The list (100 x 68 here) opens in the asked direction where it fits, else in the first fitting
// direction of the fallback order, else slid along an edge; it always stays on the 400 x 400 screen.
TEST_F(ViewComboBoxTest, TheListOpensInEachDirectionAndStaysOnTheScreenNearEveryEdge) {
    struct Case {
        const char* what;
        float x, y;
        Direction asked;
        std::vector<Direction> order;
        Direction taken;
        float left, top;
    };
    using V = ViewComboBox;
    const std::vector<Case> cases = {
        {"upright", 150, 190, V::UpRight, {}, V::UpRight, 150, 122},
        {"rightup", 150, 190, V::RightUp, {}, V::RightUp, 250, 142},
        {"rightdown", 150, 190, V::RightDown, {}, V::RightDown, 250, 190},
        {"downright", 150, 190, V::DownRight, {}, V::DownRight, 150, 210},
        {"downleft", 150, 190, V::DownLeft, {}, V::DownLeft, 150, 210},
        {"leftdown", 150, 190, V::LeftDown, {}, V::LeftDown, 50, 190},
        {"leftup", 150, 190, V::LeftUp, {}, V::LeftUp, 50, 142},
        {"upleft", 150, 190, V::UpLeft, {}, V::UpLeft, 150, 122},
        {"bottom edge", 150, 370, V::DownRight, {}, V::UpRight, 150, 302},
        {"top edge", 150, 0, V::UpLeft, {}, V::DownRight, 150, 20},
        {"right edge", 300, 190, V::RightDown, {}, V::LeftDown, 200, 190},
        {"left edge", 0, 190, V::LeftUp, {}, V::RightDown, 100, 190},
        {"bottom right corner", 300, 380, V::DownRight, {}, V::UpRight, 300, 312},
        {"top left corner", 0, 0, V::UpLeft, {}, V::DownRight, 0, 20},
        {"own order", 150, 0, V::UpRight, {V::LeftUp, V::RightDown}, V::RightDown, 250, 0},
        {"slid along the edge", 330, 190, V::DownRight, {V::DownRight}, V::UpRight, 300, 122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewComboBox* combo = makeCombo(c.x, c.y);
        combo->setDropDirection(c.asked);
        combo->setDirectionOrder(c.order);
        std::vector<Direction> changed;
        auto keep = combo->dropDirectionChanged.connect([&](Direction d) { changed.push_back(d); });
        click(c.x + 10.0f, c.y + 10.0f);
        ASSERT_TRUE(combo->isOpen());
        EXPECT_EQ(combo->lastDirection(), c.taken);
        EXPECT_EQ(changed, c.taken == c.asked ? std::vector<Direction>{} : std::vector<Direction>{c.taken});
        const RectF rect = listRect(combo);
        EXPECT_EQ(rect.left, c.left);
        EXPECT_EQ(rect.top, c.top);
        EXPECT_EQ(rect.width(), 100.0f);
        EXPECT_EQ(rect.height(), 68.0f);
        EXPECT_TRUE(rect.left >= 0.0f && rect.top >= 0.0f && rect.right <= 400.0f && rect.bottom <= 400.0f);
        delete combo;
    }
}

TEST_F(ViewComboBoxTest, AListThatFitsNowhereIsCutToTheScreenAndCentred) {
    const ViewComboBox::Placement placed = ViewComboBox::placeList(
        {100.0f, 100.0f, 200.0f, 120.0f}, {1200.0f, 900.0f}, {1000.0f, 800.0f}, ViewComboBox::DownRight, {});
    EXPECT_EQ(placed.position, (vec2f{-100.0f, -50.0f}));
    EXPECT_EQ(placed.size, (vec2f{1000.0f, 800.0f}));
    EXPECT_EQ(placed.direction, ViewComboBox::UpLeft) << "the last direction of the fallback order";
}

// The list's rows take at most maxItems rows and maxListSize; simplified measuring counts whole rows of
// row 0's height, accurate measuring adds the rows while they fit (row 0 always).
TEST_F(ViewComboBoxTest, TheListIsAsHighAsItsFirstRowsWithinTheLimits) {
    struct Case {
        const char* what;
        std::vector<float> heights;
        int measuring;
        int maxItems;
        float expected;
    };
    const std::vector<Case> cases = {
        {"simplified, whole rows under the limit", std::vector<float>(12, 30.0f), ViewItemsList::Simplified,
         5, 90},
        {"accurate, rows while they fit", {40, 40, 40}, ViewItemsList::Accurate, 5, 80},
        {"accurate, a first row over the limit", {150, 20}, ViewItemsList::Accurate, 5, 100},
        {"simplified, a first row over the limit", {150, 20}, ViewItemsList::Simplified, 5, 0},
        {"at most maxItems rows", {20, 20, 20, 20}, ViewItemsList::Accurate, 2, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewComboBox* combo = makeCombo(20.0f, 20.0f, std::vector<std::string>(c.heights.size(), "row"));
        for (std::size_t i = 0; i < c.heights.size(); ++i)
            combo->model()->setData(combo->model()->index(static_cast<int>(i), 0), ModelValue(c.heights[i]),
                                    "height");
        combo->setListMeasuring(c.measuring);
        combo->setMaxItems(c.maxItems);
        combo->setMaxListSize(100.0f);
        click(50.0f, 30.0f);
        ASSERT_TRUE(combo->isOpen());
        EXPECT_EQ(combo->listView()->height(), c.expected);
        EXPECT_EQ(listRect(combo).height(), c.expected + 8.0f);
        delete combo;
    }
}

// While open the list follows the combo box, scrolled to the current item on opening; it closes when the
// combo box is hidden or shrinks to nothing.
TEST_F(ViewComboBoxTest, TheOpenListFollowsItsComboBoxAndClosesWhenItGoesAway) {
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i)
        texts.push_back(fmt::format("item {}", i));
    ViewComboBox* combo = makeCombo(20.0f, 20.0f, texts);
    combo->setCurrentRow(15, true);
    std::vector<bool> shown;
    auto keep = combo->listShown.connect([&](bool on) { shown.push_back(on); });
    click(50.0f, 30.0f);
    step();
    ASSERT_TRUE(combo->isOpen());
    const std::vector<int> rowsShown = combo->listView()->shownRows();
    EXPECT_NE(std::find(rowsShown.begin(), rowsShown.end(), 15), rowsShown.end())
        << "scrolled to the current item";
    EXPECT_EQ(combo->listView()->height(), 100.0f) << "five rows of 20";

    combo->setPosition(60.0f, 200.0f);
    step();
    EXPECT_EQ(listRect(combo), (RectF{60.0f, 220.0f, 160.0f, 328.0f}));

    combo->setVisible(false);
    step();
    step();
    EXPECT_FALSE(combo->list()->isVisible()) << "the list's own hook hides it with its owner";
    EXPECT_FALSE(combo->isOpen());
    combo->setVisible(true);
    click(70.0f, 210.0f);
    ASSERT_TRUE(combo->isOpen());
    combo->setSize(0.0f, 0.0f);
    step();
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}

// With a popup layer in the tree, lists go into a holder under the popups, or above them for combo boxes
// inside a popup.
TEST_F(ViewComboBoxTest, ListsOfComboBoxesInPopupsStandAboveThePopups) {
    auto* main = new UIElement();
    main->setSize(400.0f, 400.0f);
    auto* layer = new UIElement();
    layer->setNameString("pPopupLayer");
    layer->setSize(400.0f, 400.0f);
    root->appendChild(main);
    root->appendChild(layer);
    ViewComboBox* plain = makeCombo(20.0f, 20.0f);
    main->appendChild(plain);
    ViewComboBox* inPopup = makeCombo(200.0f, 20.0f);
    layer->appendChild(inPopup);
    drawn();
    click(50.0f, 30.0f);
    ASSERT_TRUE(plain->isOpen());
    UIElement* below = root->findChild("comboboxListsHolder");
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(plain->list()->parent(), below);
    EXPECT_EQ(root->indexOfChild(below) + 1, root->indexOfChild(layer));
    click(250.0f, 30.0f);
    ASSERT_TRUE(inPopup->isOpen());
    UIElement* above = root->findChild("comboboxListsHolderPopup");
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(inPopup->list()->parent(), above);
    EXPECT_EQ(root->indexOfChild(layer) + 1, root->indexOfChild(above));
    EXPECT_EQ(listRect(inPopup), (RectF{200.0f, 40.0f, 300.0f, 108.0f}));
    click(250.0f, 74.0f);
    EXPECT_EQ(headerText(inPopup), "b");
    click(50.0f, 30.0f);
    click(50.0f, 74.0f);
    EXPECT_EQ(headerText(plain), "b");

    // A combo box drawn after the holder: its list scrolled on opening takes clicks in the next frame.
    ViewComboBox* late = makeCombo(20.0f, 200.0f);
    root->appendChild(late);
    click(50.0f, 210.0f);
    ASSERT_TRUE(late->isOpen());
    EXPECT_EQ(late->list()->parent(), below);
    click(50.0f, 254.0f);
    EXPECT_EQ(headerText(late), "b");
}

// The holder belongs to the tree, not to the combo boxes: when it goes, a combo box that stays makes a
// new list with the same model, factory and measuring.
TEST_F(ViewComboBoxTest, AComboBoxWhoseHolderWentMakesANewList) {
    auto* layer = new UIElement();
    layer->setNameString("pPopupLayer");
    root->appendChild(layer);
    ViewComboBox* combo = makeCombo(20.0f, 20.0f);
    combo->setListMeasuring(ViewItemsList::Accurate);
    click(50.0f, 30.0f);
    ASSERT_TRUE(combo->isOpen());
    std::vector<bool> shown;
    auto keep = combo->listShown.connect([&](bool on) { shown.push_back(on); });
    root->findChild("comboboxListsHolder")->deleteLater();
    UIElement::deletePending();
    UIElement::deletePending();
    step();
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(shown, std::vector<bool>{false});
    click(50.0f, 30.0f);
    ASSERT_TRUE(combo->isOpen());
    EXPECT_EQ(combo->listView()->measuring(), ViewItemsList::Accurate);
    EXPECT_EQ(combo->listView()->defaultFactory(), rows);
    click(50.0f, 74.0f);
    EXPECT_EQ(headerText(combo), "b");
}

TEST_F(ViewComboBoxTest, TheDefaultFactoriesShowTheItemTextAndMarkTheCurrentRow) {
    auto* combo = new ViewComboBox();
    combo->setPosition(20.0f, 20.0f);
    combo->setSize(100.0f, 20.0f);
    combo->setListAnimation(false);
    root->appendChild(combo);
    combo->setItems({ModelValue(std::string("one")), ModelValue(std::string("two"))}, "display");
    combo->setCurrentRow(1, true);
    drawn();
    ASSERT_NE(combo->header()->shownElement(), nullptr);
    ASSERT_NE(combo->header()->shownElement()->firstChild(), nullptr);
    EXPECT_EQ(combo->header()->shownElement()->firstChild()->text(), "two");
    click(50.0f, 30.0f);
    step();
    ASSERT_TRUE(combo->isOpen());
    for (int row = 0; row < 2; ++row) {
        UIElement* element = combo->listView()->elementOfRow(row);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->firstChild()->text(), row == 0 ? "one" : "two");
        EXPECT_EQ(element->firstChild()->hasStyleClass("comboboxDefaultItemSelected"), row == 1);
    }
}

TEST_F(ViewComboBoxTest, AClickOnARowPicksItAndClosesTheList) {
    ViewComboBox* combo = makeCombo(20.0f, 20.0f);
    std::vector<int> activated;
    auto keep =
        combo->itemActivated.connect([&](const ModelIndex& index) { activated.push_back(index.row()); });
    click(50.0f, 30.0f);
    ASSERT_TRUE(combo->isOpen());
    EXPECT_TRUE(combo->list()->view()->selection()->isSelected(combo->model()->index(0, 0)));
    click(50.0f, 94.0f); // row 2: the list view at y 44, rows of 20
    EXPECT_EQ(activated, std::vector<int>{2});
    EXPECT_EQ(combo->currentRow(), 2);
    EXPECT_EQ(headerText(combo), "c");
    EXPECT_FALSE(combo->isOpen());
    EXPECT_TRUE(combo->list()->view()->selection()->isSelected(combo->model()->index(2, 0)));
    EXPECT_FALSE(combo->list()->view()->selection()->isSelected(combo->model()->index(0, 0)));
}

TEST_F(ViewComboBoxTest, TheKeyboardMovesTheCurrentItemAndOpensAndCloses) {
    ViewComboBox* combo = makeCombo(20.0f, 20.0f);
    click(50.0f, 30.0f);
    ASSERT_TRUE(combo->hasFocus());
    key(InputState::KeyEscape);
    EXPECT_FALSE(combo->isOpen());
    key(InputState::KeyDown);
    key(InputState::KeyDown);
    key(InputState::KeyDown);
    EXPECT_EQ(combo->currentRow(), 2) << "stops at the last row";
    key(InputState::KeyUp);
    EXPECT_EQ(headerText(combo), "b");
    key(InputState::KeyEnter);
    EXPECT_TRUE(combo->isOpen());
    key(InputState::KeyUp);
    EXPECT_EQ(combo->currentRow(), 0);
    EXPECT_TRUE(combo->list()->view()->selection()->isSelected(combo->model()->index(0, 0)));
    key(InputState::KeyEnter);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(headerText(combo), "a");
}

// The header frame shows a cell; the combo box keeps it on the current item as the rows shift.
TEST_F(ViewComboBoxTest, TheHeaderFollowsTheCurrentItemAcrossModelChanges) {
    ViewComboBox* combo = makeCombo(20.0f, 20.0f, {"a", "b", "c", "d"});
    auto* model = static_cast<ModelItemsList*>(combo->model().get());
    std::vector<int> changes;
    auto keep =
        combo->currentIndexChanged.connect([&](const ModelIndex& index) { changes.push_back(index.row()); });
    combo->setCurrentRow(2, true);
    ASSERT_EQ(headerText(combo), "c");
    model->insertRows(0, 2);
    EXPECT_EQ(combo->currentRow(), 4);
    EXPECT_EQ(headerText(combo), "c");
    model->removeRows(0, 3);
    EXPECT_EQ(combo->currentRow(), 1);
    EXPECT_EQ(headerText(combo), "c");
    EXPECT_TRUE(combo->list()->view()->selection()->isSelected(model->index(1, 0)));
    EXPECT_EQ(changes, std::vector<int>{2}) << "the same item stays current";
    model->removeRows(1, 1);
    EXPECT_EQ(combo->currentRow(), 0) << "the current item went: the first row takes its place";
    EXPECT_EQ(headerText(combo), "b");
    model->setTexts({"x", "y"}, "display");
    EXPECT_EQ(combo->currentRow(), 0);
    EXPECT_EQ(headerText(combo), "x");
    EXPECT_EQ(combo->currentData("display").toString(), "x");
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 0}));
}

TEST_F(ViewComboBoxTest, ThePlaceholderStandsForNoCurrentItem) {
    auto* combo = new ViewComboBox();
    combo->setSize(100.0f, 20.0f);
    combo->setPlaceholderFactory(rows);
    combo->setHeaderFactory(rows);
    root->appendChild(combo);
    combo->setPlaceholder("Choose");
    combo->setItems({ModelValue(std::string("a")), ModelValue(std::string("b"))}, "display");
    EXPECT_EQ(combo->placeholder(), "Choose");
    EXPECT_EQ(combo->currentRow(), -1);
    EXPECT_FALSE(combo->header()->isVisible());
    ASSERT_TRUE(combo->placeholderFrame()->isVisible());
    EXPECT_EQ(combo->placeholderFrame()->shownElement()->text(), "Choose");
    combo->setCurrentRow(1, true);
    EXPECT_FALSE(combo->placeholderFrame()->isVisible());
    EXPECT_EQ(headerText(combo), "b");
    combo->listModel(false)->removeRows(1, 1);
    EXPECT_EQ(combo->currentRow(), -1) << "with a placeholder, no item replaces a removed one";
    EXPECT_TRUE(combo->placeholderFrame()->isVisible());
    EXPECT_EQ(combo->valuesForRole("display").size(), 1u);
}

TEST_F(ViewComboBoxTest, TheSearchBoxDrivesTheOwnersProxyFilter) {
    AppContext* saved = AppContext::current();
    {
        ui::styles::testing::StylePackContext pack{{
            {"layouts/templates/viewcombo_test_search.vui",
             "panel(pSearch) w=100; h=24; { textbox(tbSearch) w=100; h=24; {} }"},
        }};
        ViewComboBox* combo = makeCombo(20.0f, 20.0f, {"apple", "banana", "cherry", "grape"});
        combo->setSearchBoxTemplate("viewcombo_test_search");
        ASSERT_NE(combo->searchBox(), nullptr);
        auto proxy = std::make_shared<TextFilterProxy>(combo->model());
        combo->setFilterModel(proxy);
        auto* search = dynamic_cast<UITextBox*>(combo->searchBox()->findChild("tbSearch"));
        ASSERT_NE(search, nullptr);
        auto keep = search->textChanged.connect([&](const std::string& text) { proxy->setFilterText(text); });

        click(50.0f, 30.0f);
        ASSERT_TRUE(combo->isOpen());
        EXPECT_EQ(combo->list()->view()->y(), 28.0f) << "the rows stand below the search box";
        EXPECT_TRUE(search->hasFocus()) << "the search box takes the focus while the list is open";
        InputState::instance().pushCharacter('a', ++m_keyTime * 1'000'000);
        InputState::instance().pushCharacter('p', ++m_keyTime * 1'000'000);
        InputState::instance().processEvents();
        step();
        EXPECT_EQ(proxy->rowCount(), 2) << "apple and grape";
        EXPECT_EQ(listRect(combo).height(), 28.0f + 40.0f + 4.0f);
        click(50.0f, 40.0f + 28.0f + 20.0f + 10.0f); // the list's second row: grape
        EXPECT_EQ(combo->currentRow(), 3) << "the picked row is the bound model's";
        EXPECT_EQ(headerText(combo), "grape");
        EXPECT_TRUE(combo->hasFocus()) << "the focus went back on closing";

        // A list closed because another combo box opened leaves the focus where the other one put it.
        ViewComboBox* other = makeCombo(200.0f, 20.0f);
        other->setSearchBoxTemplate("viewcombo_test_search");
        click(50.0f, 30.0f);
        ASSERT_TRUE(search->hasFocus());
        click(250.0f, 30.0f);
        ASSERT_TRUE(other->isOpen());
        EXPECT_FALSE(combo->isOpen());
        EXPECT_TRUE(other->searchBox()->findChild("tbSearch")->hasFocus());
        delete other;
        // Destroyed while something else holds the focus: the list must not ask its freed search box.
        combo->setFocus();
        delete combo;
    }
    AppContext::setCurrent(saved);
}

TEST_F(ViewComboBoxTest, TheListShowsAFilterModelOnlyOverTheBoundModel) {
    auto* combo = new ViewComboBox();
    root->appendChild(combo);
    combo->setFilterModel(std::make_shared<TextFilterProxy>());
    EXPECT_EQ(combo->filterModel(), nullptr);
    combo->setItems({ModelValue(std::string("a"))}, "display");
    combo->setFilterModel(std::make_shared<TextFilterProxy>(std::make_shared<ModelItemsList>()));
    EXPECT_EQ(combo->filterModel(), nullptr);
    EXPECT_EQ(combo->list()->view()->model(), combo->model());
    auto proxy = std::make_shared<TextFilterProxy>(combo->model());
    combo->setFilterModel(proxy);
    EXPECT_EQ(combo->list()->view()->model(), proxy);
    EXPECT_TRUE(combo->list()->view()->selection()->isSelected(proxy->index(0, 0)));
    combo->setFilterModel(nullptr);
    EXPECT_EQ(combo->list()->view()->model(), combo->model());
    EXPECT_TRUE(combo->list()->view()->selection()->isSelected(combo->model()->index(0, 0)));
}

// Models are shared: one its owner drops stays with the combo box, and goes when the combo box does.
TEST_F(ViewComboBoxTest, DestroyingTheOpenComboBoxOrDroppingItsModelsFirstLeavesNothingBehind) {
    ViewComboBox* combo = makeCombo(20.0f, 20.0f);
    auto proxy = std::make_shared<TextFilterProxy>(combo->model());
    combo->setFilterModel(proxy);
    std::weak_ptr<ModelBase> model = combo->model();
    std::weak_ptr<ModelBase> weakProxy = proxy;
    proxy.reset();
    click(50.0f, 30.0f);
    ASSERT_TRUE(combo->isOpen());
    model.lock()->removeRows(0, 1);
    step();
    click(50.0f, 74.0f); // the list's second row: c
    EXPECT_EQ(headerText(combo), "c");
    click(50.0f, 30.0f);
    ASSERT_TRUE(combo->isOpen());
    const std::size_t children = root->childCount();
    combo->deleteLater();
    UIElement::deletePending();
    UIElement::deletePending(); // the children the combo box queued
    EXPECT_EQ(root->childCount(), children - 2) << "the combo box and its list went";
    EXPECT_TRUE(model.expired());
    EXPECT_TRUE(weakProxy.expired());
    click(50.0f, 60.0f);
    step();
}

TEST_F(ViewComboBoxTest, AnotherModelReplacesTheOldOneAndNullClosesTheList) {
    ViewComboBox* combo = makeCombo(20.0f, 20.0f);
    std::weak_ptr<ModelBase> old = combo->model();
    click(50.0f, 30.0f);
    ASSERT_TRUE(combo->isOpen());
    combo->setModel(nullptr);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_TRUE(old.expired());
    click(50.0f, 30.0f);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(headerText(combo), "<none>");
}

TEST_F(ViewComboBoxTest, MarkupMakesAComboBoxAndReadsItsAttributes) {
    test::LogCapture log;
    ASSERT_TRUE(UIBuilder::instance()->parser().buildFromText(
        root, "ViewComboBox(cb) w=100; h=20; maxItems=0; maxListSize=3; drop=leftup; drop=sideways; "
              "scrollOffset=end; listWidthType=fill; placeholder=Pick one; {}"));
    auto* combo = dynamic_cast<ViewComboBox*>(root->findChild("cb"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->getAttribute("maxItems"), "1");
    EXPECT_EQ(combo->getAttribute("maxListSize"), "8");
    EXPECT_EQ(combo->getAttribute("drop"), "leftup");
    EXPECT_EQ(combo->getAttribute("scrollOffset"), "end");
    EXPECT_EQ(combo->getAttribute("listWidthType"), "fill");
    EXPECT_EQ(combo->getAttribute("placeholder"), "Pick one");
    EXPECT_TRUE(log.hasError("Unknown ViewComboBox direction: sideways"));
}

} // namespace
} // namespace F2
