#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace F2::platform {

struct PlatformEvent;
class IPlatformWindow;

// What an upload reports: the status and body at the end, and (sent, to send) on the way.
using UploadDone = std::function<void(std::int32_t status, std::string body)>;
using UploadProgress = std::function<void(std::uint64_t sent, std::uint64_t total)>;
// Starts an upload of the file at `path` to `url`; the network layer installs it (setFileUploader).
using FileUploader = std::function<void(const std::string& url, const std::string& path, UploadDone done,
                                        UploadProgress progress)>;

// Told true when an acceptable drag enters the window and false when it leaves or ends.
using DragStateHandler = std::function<void(bool active)>;
// Decides about one dropped file; returning true with both callbacks filled uploads the file.
using DropHandler = std::function<bool(const std::string& path, UploadDone& done, UploadProgress& progress)>;

// The drop state of the process, which one feature at a time fills: ";"-separated accepted file-name endings
// (empty: every file), the upload address and the two handlers. Main thread only.
void setDropHandlers(const std::string& extensions, const std::string& uploadUrl, DragStateHandler dragState,
                     DropHandler drop);
// Drops both handlers; the texts stay.
void clearDropHandlers();
void setFileUploader(FileUploader uploader);
const FileUploader& fileUploader();

enum class DropEffect { None, Copy };

// The main window's target for files dragged from the desktop: it accepts file lists only, tells the
// drag-state handler, hands every dropped path to the drop handler and uploads it when that asks. SDL
// reports a drop as begin, one event per file (or text) and complete; a file event outside such a frame is a
// drop of its own. Main thread only.
class CDropTarget {
public:
    // Whether the drag carries a file list; refused when no drop handler is installed.
    DropEffect dragEnter(bool carriesFiles);
    DropEffect dragOver() const { return m_accept ? DropEffect::Copy : DropEffect::None; }
    void dragLeave();
    // The paths of an accepted drag go to the drop handler in order; the drag state ends either way.
    DropEffect drop(const std::vector<std::string>& paths);

    // The window's drop events (DropBegin, FileDrop, TextDrop, DropComplete); others are ignored.
    void handleEvent(const PlatformEvent& event);

private:
    bool m_accept = false;
    bool m_collecting = false;
    std::vector<std::string> m_paths;
};

// Gives the window a drop target in the slot; revoking takes it away again.
void registerDropTarget(IPlatformWindow* window, std::unique_ptr<CDropTarget>& slot);
void revokeDropTarget(IPlatformWindow* window, std::unique_ptr<CDropTarget>& slot);

} // namespace F2::platform
