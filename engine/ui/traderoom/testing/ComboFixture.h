#pragma once

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/markup/TemplateStore.h"
#include "engine/ui/traderoom/ComboWidgetTags.h"
#include "engine/ui/widgets/Hints.h"

namespace F2::test {

// Markup widgets with the combo-box families registered and their templates loaded from the program's pack;
// the root stands as the current view's root, where combo boxes put their lists.
class ComboFixture : public CompositeFixture {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        registerComboWidgets();
        UIBuilder::instance()->parser().templateStore().loadCollection("layouts/layout_templates_combos.vui");
        setHintRoot(root);
    }
    void TearDown() override {
        setHintRoot(nullptr);
        CompositeFixture::TearDown();
    }
};

} // namespace F2::test
