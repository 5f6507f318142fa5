#pragma once

#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/testing/KeyboardInput.h"

namespace F2::test {

// The trade room's inputs built from markup with the program's pack and templates, on an element fixture
// whose pointer, keys and typed characters go through the input state.
class InputsFixture : public CompositeFixture, public KeyboardInput {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        registerTradeRoomWidgets();
        // The hint frames, and the inputs' own templates.
        auto& templates = UIBuilder::instance()->parser().templateStore();
        templates.loadCollection("layouts/layout_templates_form_basics.vui");
        templates.loadCollection("layouts/layout_templates_inputs.vui");
    }
    void TearDown() override {
        InputState::instance().resetForTesting();
        CompositeFixture::TearDown();
    }
};

} // namespace F2::test
