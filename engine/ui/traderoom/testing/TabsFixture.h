#pragma once

#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/rich/RichWidgetTags.h"
#include "engine/ui/traderoom/TabWidgetTags.h"

namespace F2::test {

// Markup widgets of the tab family on the composite fixture, with the family's templates loaded.
class TabsFixture : public CompositeFixture {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        registerRichWidgets();
        registerTabWidgets();
        UIBuilder::instance()->parser().templateStore().loadCollection("layouts/layout_templates_tabs.vui");
    }
};

} // namespace F2::test
