#pragma once

#include "engine/base/AppContext.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"

namespace F2::renderer::d3d9test {

// The effects and shaders of the pack the test program embeds, as the program's own context serves them;
// registered while it lives.
class PackContext : public AppContext {
public:
    PackContext() { AppContext::setCurrent(this); }
    ~PackContext() override { AppContext::clearCurrent(this); }
    PackContext(const PackContext&) = delete;
    PackContext& operator=(const PackContext&) = delete;

protected:
    ResourceManager* contextResources() override { return &m_resources; }
    MVMessageQueueImpl* contextMessageQueue() override { return nullptr; }

private:
    ResourceManager m_resources{&io::embeddedResourcePack()};
};

} // namespace F2::renderer::d3d9test
