#pragma once

#include "engine/base/AppContext.h"
#include "engine/io/PackWriter.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace F2::ui::styles::testing {

// Registers a resource pack made of the given files as the process's resources while it lives, so that
// sheets load through the resource manager as in the program.
class StylePackContext : public AppContext {
public:
    explicit StylePackContext(const std::map<std::string, std::string>& files)
        : m_pack(build(files))
        , m_resources(&m_pack) {
        AppContext::setCurrent(this);
    }
    ~StylePackContext() override { AppContext::clearCurrent(this); }

protected:
    ResourceManager* contextResources() override { return &m_resources; }
    MVMessageQueueImpl* contextMessageQueue() override { return nullptr; }

private:
    static io::ResourcePack build(const std::map<std::string, std::string>& files) {
        pack::PackWriter writer;
        for (const auto& [name, text] : files)
            writer.addBytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
        return io::ResourcePack(std::make_shared<const std::vector<std::uint8_t>>(writer.build()),
                                "res.vdat");
    }

    io::ResourcePack m_pack;
    ResourceManager m_resources;
};

} // namespace F2::ui::styles::testing
