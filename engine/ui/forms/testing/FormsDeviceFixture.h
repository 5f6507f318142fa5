#pragma once

#include "engine/base/AppContext.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/controls/testing/DeviceFixture.h"
#include "engine/ui/forms/FormWidgetTags.h"
#include "engine/ui/widgets/Hints.h"

#include <string>

namespace F2::test {

// The program's pack with a bus whose tasks the test runs, as the main thread runs them: pack images load
// on a worker and arrive through it.
class ProgramPackContext final : public renderer::testing::MainThreadContext {
protected:
    ResourceManager* contextResources() override { return &m_resources; }

private:
    ResourceManager m_resources{&io::embeddedResourcePack()};
};

// The form widgets built from the program's markup and drawn through the device of DeviceFixture, with
// the black theme current.
class FormsDeviceFixture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        if (IsSkipped())
            return;
        prepareCompositeMarkup();
        AppContext::setCurrent(&context);
        registerFormWidgets();
        setHintRoot(root);
    }
    void TearDown() override {
        if (!IsSkipped())
            setHintRoot(nullptr);
        DeviceFixture::TearDown();
        AppContext::setCurrent(&programPack());
    }
    // A pack image through the renderer's image store, once it has loaded.
    bool imageLoaded(const std::string& name) {
        const renderer::Sprite* sprite = MVRenderer::instance()->getImage(name);
        return sprite &&
               context.runTasksUntil([sprite] { return !(sprite->flags & renderer::Sprite::Loading); });
    }

    ProgramPackContext context;
};

} // namespace F2::test
