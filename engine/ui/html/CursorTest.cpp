#include "engine/ui/html/Cursor.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/platform/ICursor.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

using platform::CursorKind;

TEST(Cursor, ShowsTheApplicationCursorOfItsKindAndRemembersIt) {
    test::TestUIEnvironment environment;
    const struct {
        const char* css;
        CursorKind shown;
    } cases[] = {
        {"default", CursorKind::Arrow},
        {"pointer", CursorKind::Hand},
        {"grab", CursorKind::Grab},
        {"grabbing", CursorKind::Grabbing},
        {"col-resize", CursorKind::ResizeHorizontal},
        {"row-resize", CursorKind::ResizeVertical},
        {"all-scroll", CursorKind::Move},
    };
    for (const auto& c : cases) {
        Cursor cursor;
        cursor.parse(c.css);
        cursor.resolve(html::CursorKind::Auto);
        environment.cursor = -1;
        cursor.apply();
        EXPECT_EQ(environment.cursor, static_cast<int>(c.shown)) << c.css;
        EXPECT_EQ(lastAppliedCursor(), static_cast<int>(c.shown)) << c.css;
    }
    // Auto shows nothing of its own; the cursor applied last can be handed over again.
    Cursor automatic;
    automatic.resolve(html::CursorKind::Auto);
    environment.cursor = -1;
    automatic.apply();
    EXPECT_EQ(environment.cursor, -1);
    reapplyCursor();
    EXPECT_EQ(environment.cursor, static_cast<int>(CursorKind::Move));
    resetCursor();
    EXPECT_EQ(environment.cursor, static_cast<int>(CursorKind::Arrow));
}

TEST(Cursor, InheritsTheParentsKindAndIgnoresUnknownValues) {
    Cursor cursor;
    cursor.parse("inherit");
    cursor.resolve(html::CursorKind::Grab);
    EXPECT_EQ(cursor.value(), html::CursorKind::Grab);
    cursor.parse("zoom-in");
    EXPECT_EQ(cursor.declared(), html::CursorKind::Inherit) << "a value outside the table changes nothing";

    test::TestUIEnvironment environment;
    test::LogCapture log;
    Cursor inherited;
    inherited.parse("inherit");
    inherited.resolve(html::CursorKind::Inherit);
    inherited.apply();
    EXPECT_TRUE(log.hasLine("Unknown system cursor: 8"));
    EXPECT_EQ(environment.cursor, static_cast<int>(CursorKind::Arrow));
}

} // namespace
} // namespace F2::html
