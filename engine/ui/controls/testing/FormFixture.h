#pragma once

#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/controls/testing/DeviceFixture.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/TabRecord.h"

namespace F2::test {

// The form widgets' templates, loaded into the template store after the composite widgets' setup.
inline void prepareFormMarkup() {
    prepareCompositeMarkup();
    UIBuilder::instance()->parser().templateStore().loadCollection(
        "layouts/layout_templates_form_basics.vui");
}

// A key pressed and released as the window's events arrive; the focused element hears it.
inline void pressKey(int key) {
    InputState& input = InputState::instance();
    input.pushKey(key, true, 0);
    input.pushKey(key, false, 0);
    input.processEvents();
}

// Form widgets built from markup, with the pointer and the keyboard going through the input state.
class FormFixture : public CompositeFixture {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        prepareFormMarkup();
    }
    void TearDown() override {
        if (UIElement* focused = UIElement::focusedElement())
            focused->removeFocus();
        CompositeFixture::TearDown();
    }
};

// Form widgets built from markup on the 400 x 400 device tree and drawn.
class FormDeviceFixture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        if (IsSkipped())
            return;
        prepareFormMarkup();
    }
    template <class T> T* buildAs(const std::string& markup) { return buildMarkup<T>(root, markup); }
};

} // namespace F2::test
