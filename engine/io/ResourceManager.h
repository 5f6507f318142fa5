#pragma once

#include "engine/io/IResourceResolver.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

class IResourcePackAccess;

// The one entry for loading read-only resources by path ("layouts/main.vui"). It owns
// the default resolver, which serves the embedded pack and, for images, the disk.
class ResourceManager {
public:
    // `appCore` gives access to the embedded pack; not owned, may be null (no pack).
    explicit ResourceManager(const IResourcePackAccess* appCore);
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    static ResourceKind resourceKind(std::string_view path);

    // Adds a resolver after the ones already there (not owned). Call before the manager
    // is used: the list is read without a lock.
    void addResolver(IResourceResolver* resolver);

    IResourceResolver* findResolver(ResourceKind kind, const std::string& path) const;
    // Null, without a log line, when no resolver accepts the path.
    std::shared_ptr<MVDataSource> open(const std::string& path) const;
    std::shared_ptr<MVDataSource> open(ResourceKind kind, const std::string& path) const;
    bool exists(const std::string& path) const;
    bool exists(ResourceKind kind, const std::string& path) const;

    // The embedded pack the manager was given, or null.
    const IResourcePackAccess* packAccess() const { return m_pack; }

private:
    const IResourcePackAccess* m_pack = nullptr;
    std::vector<IResourceResolver*> m_resolvers;
    std::unique_ptr<IResourceResolver> m_defaultResolver;
};

namespace io {

// The whole resource as text, read in blocks of 4096 bytes; empty when it cannot be opened.
std::string readAll(const ResourceManager& manager, const std::string& name);

} // namespace io

} // namespace F2
