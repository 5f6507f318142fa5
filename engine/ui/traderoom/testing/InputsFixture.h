#pragma once

#include "engine/text/UString.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"
#include "engine/ui/widgets/InputState.h"

#include <cstdint>
#include <initializer_list>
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
    void TearDown() override {
        InputState::instance().resetForTesting();
        CompositeFixture::TearDown();
    }

    // Keys pressed together, as the window delivers them to the focused element, then released.
    void keys(std::initializer_list<std::int32_t> codes) {
        InputState& input = InputState::instance();
        for (std::int32_t code : codes)
            input.pushKey(code, true, nextTime());
        for (auto it = std::rbegin(codes); it != std::rend(codes); ++it)
            input.pushKey(*it, false, nextTime());
        input.processEvents();
    }
    void key(std::int32_t code) { keys({code}); }
    void type(const std::string& utf8) {
        InputState& input = InputState::instance();
        for (char32_t c : UString::fromUtf8(utf8).toUtf32())
            input.pushCharacter(static_cast<std::uint32_t>(c), nextTime());
        input.processEvents();
    }

private:
    // Events spaced as a person types.
    std::int64_t nextTime() { return m_timeNs += 20'000'000; }
    std::int64_t m_timeNs = 0;
};

} // namespace F2::test
