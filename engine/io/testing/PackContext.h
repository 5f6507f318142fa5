#pragma once

#include "engine/base/AppContext.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"

namespace F2::test {

// A resource manager over a pack (the program's own by default), registered as the process's context while
// it lives, as the application core would offer it.
class PackContext final : public AppContext {
public:
    explicit PackContext(const IResourcePackAccess* pack = &io::embeddedResourcePack())
        : m_resources(pack) {
        AppContext::setCurrent(this);
    }
    ~PackContext() override { AppContext::clearCurrent(this); }

protected:
    ResourceManager* contextResources() override { return &m_resources; }
    MVMessageQueueImpl* contextMessageQueue() override { return nullptr; }

private:
    ResourceManager m_resources;
};

} // namespace F2::test
