#include "engine/io/ResourceManager.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"
#include "engine/io/IResourcePackAccess.h"
#include "engine/io/MVInputFileStream.h"

#include <limits>
#include <unordered_map>

namespace F2 {
namespace {

// Serves the embedded pack; images may also come from the disk.
class DefaultResolver : public IResourceResolver {
public:
    explicit DefaultResolver(const IResourcePackAccess* appCore)
        : m_appCore(appCore) {}

    bool handlesKind(ResourceKind) const override { return true; }
    std::int32_t priority(ResourceKind) const override { return 0; }

    bool accepts(ResourceKind kind, const std::string& path) const override {
        return inPack(path) || (kind == ResourceKind::Image && fileExists(path));
    }

    std::shared_ptr<MVDataSource> load(ResourceKind kind, const std::string& path) const override {
        if (inPack(path)) {
            return m_appCore->openPackEntry(path);
        }
        if (kind == ResourceKind::Image && fileExists(path)) {
            return std::make_shared<MVInputFileStream>(path, 0, MVDataSource::kToEnd);
        }
        getLogger().error("Failed to load resource '{}'", path);
        return nullptr;
    }

private:
    bool inPack(const std::string& path) const {
        return m_appCore != nullptr && m_appCore->hasPackEntry(path);
    }

    const IResourcePackAccess* m_appCore;
};

const std::unordered_map<std::string, ResourceKind>& extensionTable() {
    static const std::unordered_map<std::string, ResourceKind> table = {
        {".vui", ResourceKind::Layout},     {".png", ResourceKind::Image},
        {".jpg", ResourceKind::Image},      {".jpeg", ResourceKind::Image},
        {".ico", ResourceKind::Image},      {".fshader", ResourceKind::Shader},
        {".vshader", ResourceKind::Shader}, {".lua", ResourceKind::Script},
        {".txt", ResourceKind::Text},
    };
    return table;
}

} // namespace

ResourceManager::ResourceManager(const IResourcePackAccess* appCore)
    : m_pack(appCore)
    , m_defaultResolver(std::make_unique<DefaultResolver>(appCore)) {
    m_resolvers.push_back(m_defaultResolver.get());
}

ResourceManager::~ResourceManager() = default;

ResourceKind ResourceManager::resourceKind(std::string_view path) {
    // The last dot anywhere in the path: "old.dir/readme" has the extension ".dir/readme".
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return ResourceKind::Other;
    }
    std::string extension(path.substr(dot));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const auto& table = extensionTable();
    const auto found = table.find(extension);
    return found == table.end() ? ResourceKind::Other : found->second;
}

void ResourceManager::addResolver(IResourceResolver* resolver) {
    if (resolver != nullptr) {
        m_resolvers.push_back(resolver);
    }
}

IResourceResolver* ResourceManager::findResolver(ResourceKind kind, const std::string& path) const {
    std::int32_t best = std::numeric_limits<std::int32_t>::min();
    IResourceResolver* chosen = nullptr;
    for (IResourceResolver* resolver : m_resolvers) {
        if (!resolver->handlesKind(kind)) {
            continue;
        }
        const std::int32_t priority = resolver->priority(kind);
        // Strictly greater: among equal priorities the earliest registered wins.
        if (priority > best && resolver->accepts(kind, path)) {
            chosen = resolver;
            best = priority;
        }
    }
    return chosen;
}

std::shared_ptr<MVDataSource> ResourceManager::open(const std::string& path) const {
    return open(resourceKind(path), path);
}

std::shared_ptr<MVDataSource> ResourceManager::open(ResourceKind kind, const std::string& path) const {
    IResourceResolver* resolver = findResolver(kind, path);
    return resolver ? resolver->load(kind, path) : nullptr;
}

bool ResourceManager::exists(const std::string& path) const {
    return exists(resourceKind(path), path);
}

bool ResourceManager::exists(ResourceKind kind, const std::string& path) const {
    return findResolver(kind, path) != nullptr;
}

namespace io {

std::string readAll(const ResourceManager& manager, const std::string& name) {
    const auto source = manager.open(name);
    return source ? source->readAll() : std::string();
}

} // namespace io

} // namespace F2
