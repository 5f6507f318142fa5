#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/itemviews/testing/ItemViewFixture.h"
#include "engine/ui/models/ModelItemsList.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace F2 {
namespace {

std::shared_ptr<ModelItemsList> numbered(int count) {
    auto model = std::make_shared<ModelItemsList>();
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back("r" + std::to_string(1000 + i));
    model->setTexts(texts, "display");
    return model;
}

class ListAnimationTest : public test::ItemViewFixture {
protected:
    void TearDown() override {
        ViewItemsList::setUiAnimationsSource(nullptr);
        ItemViewFixture::TearDown();
    }
};

TEST_F(ListAnimationTest, InsertedRowsOpenFromNothingAndPushTheRowsBelowThemToTheEnd) {
    auto model = numbered(40);
    ViewItemsList* list = makeList(model);
    list->setAnimationInsert(true);
    list->setAnimationTimes(0.1f, 0.1f, 0.2f);
    drawn();
    model->insertRows(2, 1);
    model->setData(model->index(2, 0), ModelValue(std::string("new")), "display");
    ASSERT_TRUE(model->insertRows(39, 1));
    EXPECT_TRUE(list->hasRowAnimation(2));
    EXPECT_FALSE(list->hasRowAnimation(39)) << "rows inserted after the view do not animate";
    EXPECT_FALSE(list->rowShown(2));
    drawn();
    std::vector<float> tops;
    for (int i = 0; i < 12 && list->rowAnimationCount() > 0; ++i) {
        tops.push_back(list->itemRect(model->index(3, 0)).y0);
        drawn();
    }
    ASSERT_GE(tops.size(), 3u);
    for (std::size_t i = 1; i < tops.size(); ++i)
        EXPECT_GE(tops[i], tops[i - 1]) << "the row below moves down as the new row opens";
    EXPECT_LT(tops.front(), 60.0f);
    EXPECT_EQ(list->rowAnimationCount(), 0u) << "the animation ran to its end";
    EXPECT_TRUE(list->rowShown(2));
    EXPECT_EQ(list->itemRect(model->index(3, 0)).y0, 60.0f);
    EXPECT_EQ(shownAgree(list, *model), "");
}

TEST_F(ListAnimationTest, TheGapOfRemovedRowsClosesAndTheRowsBelowSlideUp) {
    auto model = numbered(40);
    ViewItemsList* list = makeList(model);
    list->setAnimationRemove(true);
    drawn();
    model->removeRows(3, 2);
    ASSERT_TRUE(list->hasRowAnimation(3));
    EXPECT_TRUE(list->rowShown(3));
    EXPECT_EQ(list->itemRect(model->index(3, 0)).extent(1), 60.0f) << "the row stands in for the 40 removed";
    drawn();
    const float during = list->itemRect(model->index(4, 0)).y0;
    EXPECT_GT(during, 80.0f);
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(list->itemRect(model->index(4, 0)).y0, 80.0f);
    drawn();
    EXPECT_EQ(shownAgree(list, *model), "")
        << "the frame after the end shows the rows the closed gap brought in";
    model->removeRows(38, 2);
    EXPECT_EQ(list->rowAnimationCount(), 0u) << "no row stands where the last rows were";
}

TEST_F(ListAnimationTest, AReorderingSlidesEachShownRowsNewContentIn) {
    auto model = numbered(30);
    model->setData(model->index(0, 0), ModelValue(std::string("r9999")), "display");
    ViewItemsList* list = makeList(model);
    list->setAnimationChange(true);
    drawn();
    model->sort(0, ModelBase::Ascending);
    drawn();
    EXPECT_GT(list->rowAnimationCount(), 0u);
    EXPECT_TRUE(list->hasRowAnimation(0)) << "row 0 now shows what stood at row 1";
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(shownAgree(list, *model), "");
    list->setAnimationTimes(0.1f, 0.1f, 0.0f);
    model->sort(0, ModelBase::Descending);
    drawn();
    EXPECT_EQ(list->rowAnimationCount(), 0u) << "a zero change time ends in the frame that starts it";
}

TEST_F(ListAnimationTest, RandomChangesWhileRowsAnimateSettleToTheModel) {
    auto model = numbered(5000);
    ViewItemsList* list = makeList(model);
    list->setAttribute("animationAll", "true");
    drawn();
    std::mt19937 random(5);
    for (int step = 0; step < 200; ++step) {
        const int count = model->rowCount();
        const int near = std::max(0, list->firstVisibleRow()) + static_cast<int>(random() % 20);
        switch (random() % 5) {
        case 0:
            model->insertRows(near, 2);
            model->setData(model->index(near, 0), ModelValue("i" + std::to_string(step)), "display");
            model->setData(model->index(near + 1, 0), ModelValue("j" + std::to_string(step)), "display");
            break;
        case 1:
            model->removeRows(near, std::min(2, count - near));
            break;
        case 2:
            model->sort(0, step % 2 ? ModelBase::Ascending : ModelBase::Descending);
            break;
        case 3:
            if (near + 3 < count)
                model->moveRows(ModelIndex(), near, 2, ModelIndex(), near + 3);
            break;
        default:
            list->scroller()->velocity = {0.0f, static_cast<float>(random() % 60) - 30.0f};
            break;
        }
        drawn();
        if (step % 20 == 19) {
            ASSERT_TRUE(settle(list)) << "step " << step;
            drawn();
            ASSERT_EQ(shownAgree(list, *model), "") << "step " << step;
        }
    }
}

TEST_F(ListAnimationTest, AppearancePlaysStaggeredOnceAndOnlyWithUiAnimations) {
    auto model = numbered(20);
    ViewItemsList* list = makeList(model);
    drawn();
    std::vector<std::pair<std::string, float>> played;
    list->setAppearanceAnimation(
        [&](UIElement* element, float delay) { played.emplace_back(element->text(), delay); });
    list->setAppearanceAnimation("missingChild",
                                 [&](UIElement*, float) { played.emplace_back("child", 0.0f); });
    list->playAppearance(2, 4, 0.0f, 20.0f);
    drawn();
    EXPECT_EQ(played, (std::vector<std::pair<std::string, float>>{
                          {"r1002", 0.0f}, {"r1003", 20.0f}, {"r1004", 40.0f}}));
    drawn();
    EXPECT_EQ(played.size(), 3u) << "played once";

    ViewItemsList::setUiAnimationsSource([] { return false; });
    played.clear();
    list->playAppearance(200.0f, 20.0f);
    drawn();
    EXPECT_TRUE(played.empty());

    ViewItemsList::setUiAnimationsSource(nullptr);
    list->animateAppearance(0.0f, 20.0f);
    drawn();
    UIElement* first = list->elementOfRow(0);
    EXPECT_LT(first->angle(), -45.0f) << "the default appearance turns and fades the rows in";
    EXPECT_LT(first->opacity(), 0.5f);
    for (int i = 0; i < 60; ++i)
        drawn();
    EXPECT_EQ(first->opacity(), 1.0f);
    EXPECT_EQ(first->angle(), 0.0f);
}

} // namespace
} // namespace F2
