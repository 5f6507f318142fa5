#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace F2::platform {

// Replaces a file so that a reader, or the next start after a crash, sees
// either the old content or the new one in full: the bytes go to "<path>.tmp",
// are flushed to the disk, and the temporary file is renamed over the path.
class AtomicFile {
public:
    // Returns false, logged, when any step fails; the old content is then kept.
    static bool write(const std::string& path, std::string_view bytes);

    // Called after the temporary file is flushed and before the rename.
    static void setBeforeRenameHookForTesting(std::function<void()> hook);
};

} // namespace F2::platform
