#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace F2 {

class MVDataSource;

// What the resource manager needs of the embedded pack. The application core offers it
// (its pack lookup and open forward to the pack reader); a ResourcePack offers it too.
class IResourcePackAccess {
public:
    virtual ~IResourcePackAccess() = default;
    // True when the pack holds an entry of exactly this name.
    virtual bool hasPackEntry(std::string_view name) const = 0;
    // A source over the entry's bytes, or null after a log line naming the entry.
    virtual std::shared_ptr<MVDataSource> openPackEntry(std::string_view name) const = 0;
    // The 32 lowercase hex digits of the entry's MD5 as the directory lists it, or empty.
    virtual std::string packEntryMd5(std::string_view name) const = 0;
};

} // namespace F2
