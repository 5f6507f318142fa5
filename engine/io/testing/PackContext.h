#pragma once

#include "engine/base/AppContext.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"

namespace F2::test {

// The program's embedded resource pack as the application core offers it, registered as the process's
// context while this lives. For tests and benchmarks that embed the pack (zr_embed_pack).
class PackContext final : public AppContext {
public:
    PackContext() { AppContext::setCurrent(this); }
    ~PackContext() override { AppContext::clearCurrent(this); }

protected:
    ResourceManager* contextResources() override { return &m_resources; }
    MVMessageQueueImpl* contextMessageQueue() override { return nullptr; }

private:
    ResourceManager m_resources{&io::embeddedResourcePack()};
};

} // namespace F2::test
