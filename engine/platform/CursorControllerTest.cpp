#include "engine/platform/CursorController.h"

#include "engine/platform/testing/RecordingCursor.h"

#include <gtest/gtest.h>

namespace F2::platform {
namespace {

TEST(CursorControllerTest, EveryKnownKindIsShownOnceOnTheNextUpdate) {
    RecordingCursor cursor;
    CursorController controller(cursor);
    controller.update(); // the first update shows the arrow
    ASSERT_EQ(cursor.applied(), std::vector<CursorKind>{CursorKind::Arrow});

    for (int kind = 1; kind < kCursorKindCount; ++kind) {
        EXPECT_TRUE(controller.setCursor(kind));
        EXPECT_EQ(controller.cursor(), kind);
        EXPECT_EQ(cursor.applied().size(), static_cast<std::size_t>(kind)); // nothing before the update
        controller.update();
        controller.update();
        EXPECT_EQ(cursor.applied().back(), static_cast<CursorKind>(kind));
        EXPECT_EQ(cursor.applied().size(), static_cast<std::size_t>(kind) + 1);
    }
}

TEST(CursorControllerTest, UnknownKindsChangeNothing) {
    RecordingCursor cursor;
    CursorController controller(cursor);
    ASSERT_TRUE(controller.setCursor(7));
    controller.update();
    for (int kind : {-1, 9, 131, 130}) {
        EXPECT_FALSE(controller.setCursor(kind));
        EXPECT_EQ(controller.cursor(), 7);
    }
    controller.update();
    EXPECT_EQ(cursor.applied(), (std::vector<CursorKind>{CursorKind::Text}));
}

TEST(CursorControllerTest, SettingTheSameKindTwiceBetweenUpdatesOrBackAgainShowsOnlyChanges) {
    RecordingCursor cursor;
    CursorController controller(cursor);
    controller.update();
    controller.setCursor(3);
    controller.setCursor(0); // back to what is shown before any update
    controller.update();
    EXPECT_EQ(cursor.applied().size(), 1u);

    controller.invalidate(); // the window lost and regained the pointer
    controller.update();
    EXPECT_EQ(cursor.applied().size(), 2u);
}

} // namespace
} // namespace F2::platform
