#include "engine/ui/models/ModelAppStatic.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(ModelAppStatic, TheStaticModelIsOneCellAnsweringWebMobile) {
    const auto model = findAppModel("static");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->columnCount(), 1);
    const ModelIndex cell = model->index(5, 7, model->topLeftIndex());
    EXPECT_EQ(cell, model->topLeftIndex());
    EXPECT_EQ(model->data(cell, "web_mobile").value<bool>(true), false);
    EXPECT_TRUE(model->data(cell, "web_mobil").isEmpty());
    EXPECT_TRUE(model->data(cell, "").isEmpty());

    registerAppModel("static", std::make_shared<ModelAppStatic>());
    EXPECT_EQ(findAppModel("static"), model);
    EXPECT_EQ(findAppModel("other"), nullptr);
}

} // namespace
} // namespace F2
