#include "engine/ui/html/CssSelector.h"

#include "engine/base/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(CssSelector, MergesPropertiesIntoNamedClasses) {
    CssSelector classes;
    addCssClass(classes, "note", {{"color", "red"}});
    addCssClass(classes, "note", {{"font-weight", "bold"}});
    EXPECT_EQ(classes.findClass("note"), (PropertyMap{{"color", "red"}, {"font-weight", "bold"}}));
    addCssClass(classes, "note", {{"color", "blue"}});
    EXPECT_EQ(classes.findClass("note"), (PropertyMap{{"color", "blue"}, {"font-weight", "bold"}}));

    EXPECT_TRUE(classes.findClass("missing").empty());
    EXPECT_FALSE(classes.hasClass("missing")) << "looking a class up does not make it";

    test::LogCapture log;
    addCssClass(classes, "", {{"color", "red"}});
    EXPECT_TRUE(log.hasLine("Empty css class name!"));
    EXPECT_FALSE(classes.hasClass(""));
}

} // namespace
} // namespace F2::html
