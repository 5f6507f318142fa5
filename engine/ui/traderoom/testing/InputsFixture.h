#pragma once

#include "engine/io/testing/TempDir.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/testing/KeyboardInput.h"

#include <cstdlib>
#include <string>

namespace F2::test {

// The trade room's inputs built from markup with the program's pack and templates, on an element fixture
// whose pointer, keys and typed characters go through the input state.
class InputsFixture : public CompositeFixture, public KeyboardInput {
protected:
    void SetUp() override {
        // Caches of the temporary folder (translations, textures) are this test's own.
        if (const char* saved = std::getenv("TMPDIR"))
            m_savedTmp = saved;
        ::setenv("TMPDIR", m_tmp.path().c_str(), 1);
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
        if (m_savedTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_savedTmp.c_str(), 1);
    }

private:
    TempDir m_tmp;
    std::string m_savedTmp;
};

} // namespace F2::test
