#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

class MVDataSource;

// Kinds of resources, by file extension. No extension maps to 2.
enum class ResourceKind : std::int32_t {
    Layout = 0, // .vui
    Image = 1,  // .png .jpg .jpeg .ico
    Shader = 3, // .fshader .vshader
    Script = 4, // .lua
    Text = 5,   // .txt
    Other = 6   // anything else, no extension, the empty path
};

// One way of delivering resources; the resource manager picks, per kind and path, the
// accepting resolver of highest priority.
class IResourceResolver {
public:
    virtual ~IResourceResolver() = default;
    virtual bool handlesKind(ResourceKind kind) const = 0;
    // Higher wins.
    virtual std::int32_t priority(ResourceKind kind) const = 0;
    virtual bool accepts(ResourceKind kind, const std::string& path) const = 0;
    virtual std::shared_ptr<MVDataSource> load(ResourceKind kind, const std::string& path) const = 0;
};

} // namespace F2
