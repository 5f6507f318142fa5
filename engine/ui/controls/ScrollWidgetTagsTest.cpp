#include "engine/ui/controls/ScrollWidgetTags.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/controls/UIHsvPicker.h"
#include "engine/ui/controls/UIScrollBarNew.h"
#include "engine/ui/controls/UIScrollView.h"
#include "engine/ui/controls/UISectionList.h"
#include "engine/ui/controls/UISlider.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <gtest/gtest.h>
#include <memory>
#include <typeindex>

namespace F2 {
namespace {

TEST(ScrollWidgetTagsTest, EachTagMakesItsClassAndTheDraggableIsATypeNameOnly) {
    registerScrollWidgets();
    registerScrollWidgets();
    struct Case {
        const char* tag;
        std::type_index type;
        const char* attribute;
    };
    const Case cases[] = {
        {"hsvpicker", typeid(UIHsvPicker), "cursor_scale"},
        {"scrollview", typeid(UIScrollView), "grid_size"},
        {"hscrollbar", typeid(UIScrollBarHorizontalNew), "scroll_fading"},
        {"vscrollbar", typeid(UIScrollBarVerticalNew), "spin_size"},
        {"sectionlist", typeid(UISectionList), "over_scroll"},
        {"slider", typeid(UISlider), "range"},
    };
    for (const Case& c : cases) {
        UIElement root;
        ASSERT_TRUE(UIBuilder::instance()->parser().buildFromText(&root, std::string(c.tag) + "(made) {}"));
        ASSERT_EQ(root.childCount(), 1u) << c.tag;
        UIElement* made = root.childAt(0);
        EXPECT_EQ(std::type_index(typeid(*made)), c.type) << c.tag;
        EXPECT_EQ(made->typeName().str(), c.tag);
        EXPECT_FALSE(made->getAttribute(c.attribute).empty()) << c.tag << " " << c.attribute;
        EXPECT_EQ(made->getAttribute("isVisible"), "true") << "falls back to the element's attributes";
    }
    const ElementClassInfo* sections = ElementClassRegistry::instance().find("sectionlist");
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->base, ElementClassRegistry::instance().find("scrollview"));

    const ElementClassInfo* draggable = ElementClassRegistry::instance().find("draggable");
    ASSERT_NE(draggable, nullptr);
    EXPECT_EQ(draggable->type, std::type_index(typeid(UIDraggable)));
    test::LogCapture log;
    UIElement root;
    UIBuilder::instance()->parser().buildFromText(&root, "draggable(d) {}");
    EXPECT_EQ(root.childCount(), 0u);
    EXPECT_TRUE(log.hasError("Failed to create element of type 'draggable'"));
    UIElement::deletePending();
}

} // namespace
} // namespace F2
