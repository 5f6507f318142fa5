#include "engine/ui/itemviews/ViewFrame.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/itemviews/testing/ItemViewFixture.h"
#include "engine/ui/models/ModelItemsList.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2 {
namespace {

class ViewFrameTest : public test::ItemViewFixture {
protected:
    ViewFrame* makeFrame() {
        model->setTexts({"a", "b", "c"}, "display");
        auto* frame = new ViewFrame();
        frame->setSize(120.0f, 20.0f);
        frame->setDefaultFactory(factory);
        root->appendChild(frame);
        frame->setModel(model);
        return frame;
    }
    std::shared_ptr<ModelItemsList> model = std::make_shared<ModelItemsList>();
    std::shared_ptr<test::RowFactory> factory = std::make_shared<test::RowFactory>();
};

TEST_F(ViewFrameTest, ShowsOneCellAndRebuildsItWhenTheModelTouchesIt) {
    ViewFrame* frame = makeFrame();
    model->setData(model->index(0, 0), ModelValue(std::string("A")), "display");
    EXPECT_EQ(frame->shownElement(), nullptr) << "a frame whose cell was never set ignores model changes";
    frame->setCurrentCell(1, 0);
    ASSERT_NE(frame->shownElement(), nullptr);
    EXPECT_EQ(frame->shownElement()->text(), "b");
    frame->setCurrentCell(1, 0);
    EXPECT_EQ(factory->createdCount(), 1u);
    model->setData(model->index(1, 0), ModelValue(std::string("B")), "display");
    EXPECT_EQ(frame->shownElement()->text(), "B");
    model->insertRows(0, 1);
    model->setData(model->index(0, 0), ModelValue(std::string("top")), "display");
    EXPECT_EQ(frame->row(), 1);
    EXPECT_EQ(frame->shownElement()->text(), "A") << "the same cell now holds other data";
    const auto pixels = drawn();
    EXPECT_EQ(renderer::canvastest::GlCanvasFixture::pixel(pixels, 10, 10),
              renderer::canvastest::GlCanvasFixture::rgba(0xFF00FF00u))
        << "row 1 is drawn green";
    EXPECT_EQ(frame->contentSize(), (vec2f{120.0f, 20.0f}));

    frame->setCurrentIndex(ModelIndex());
    EXPECT_EQ(frame->shownElement(), nullptr);
    EXPECT_EQ(frame->row(), -1);
    frame->refresh();
    EXPECT_EQ(frame->shownElement(), nullptr) << "refresh does nothing until a cell is set";
    EXPECT_EQ(factory->inUseCount(), 0u) << "every element went back to its factory";
}

TEST_F(ViewFrameTest, MarkupMakesAFrameWithTheViewAttributes) {
    UIBuilder::instance()->parser().buildFromText(root,
                                                  "ViewFrame(header) w=100; h=20; animationInsert=true; {}");
    auto* frame = dynamic_cast<ViewFrame*>(root->findChild("header"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getAttribute("animationInsert"), "true");
    EXPECT_EQ(frame->getAttribute("scrollbarWidth"), "0") << "a frame has no scroller";
}

} // namespace
} // namespace F2
