#pragma once

#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"

#include <string>

namespace F2::test {

// The trade room's inputs built from markup with the program's pack and templates, on an element fixture
// whose pointer goes through the input state.
class InputsFixture : public CompositeFixture {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        registerTradeRoomWidgets();
        UIBuilder::instance()->parser().templateStore().loadCollection("layouts/layout_templates_inputs.vui");
    }
};

} // namespace F2::test
