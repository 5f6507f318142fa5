#pragma once

#include "engine/renderer/api/IFramebuffer.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/ScrollWidgetTags.h"
#include "engine/ui/controls/testing/ScrollFixture.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/DeviceTreeFixture.h"

#include <gtest/gtest.h>

namespace F2::test {

// A 400 x 400 element tree drawn through a Direct3D 11 device over the GL engine, with the program's
// effects, and read back, with the scrolling widgets and "swatch" registered. Skipped where this machine has
// no OpenGL 3.3 context.
class DeviceFixture : public DeviceTreeFixture {
protected:
    DeviceFixture()
        : DeviceTreeFixture(400, 400) {}
    void SetUp() override {
        DeviceTreeFixture::SetUp();
        if (IsSkipped())
            return;
        registerScrollWidgets();
        UIBuilder::registerElement("swatch", [] { return new Swatch(); });
    }
    // One frame: the update, then the tree drawn on black and read back.
    renderer::api::PixelData drawn() {
        env.advance(16);
        UIElement::updateTree(root);
        root->render(*gl.canvas);
        return gl.render(0xFF000000u);
    }
};

} // namespace F2::test
