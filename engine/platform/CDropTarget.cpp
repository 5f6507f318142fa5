#include "engine/platform/CDropTarget.h"

#include "engine/base/Logger.h"
#include "engine/platform/PlatformEvent.h"

#include <string_view>

namespace F2::platform {

namespace {

// The limit of the path buffer the drop reads into, in UTF-16 units.
constexpr std::size_t kPathUnits = 260;

struct DropState {
    std::string extensions;
    std::string uploadUrl;
    DragStateHandler dragState;
    DropHandler drop;
    FileUploader uploader;
};

DropState& dropState() {
    static DropState state;
    return state;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80)
            continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Byte-wise and case-sensitive; an empty item accepts every path.
bool acceptedByExtensions(const std::string& path, const std::string& extensions) {
    if (extensions.empty())
        return true;
    std::size_t start = 0;
    while (start <= extensions.size()) {
        std::size_t end = extensions.find(';', start);
        if (end == std::string::npos)
            end = extensions.size();
        const std::string_view item(extensions.data() + start, end - start);
        if (path.size() >= item.size() && path.compare(path.size() - item.size(), item.size(), item) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// An empty path reports the drag state; any other is a dropped file.
void notifyDrop(const std::string& path, bool flag) {
    DropState& state = dropState();
    if (state.dragState && path.empty())
        state.dragState(flag);
    if (!state.drop || path.empty())
        return;
    if (!acceptedByExtensions(path, state.extensions))
        return;
    UploadDone done;
    UploadProgress progress;
    if (state.drop(path, done, progress) && done && progress) {
        if (state.uploader)
            state.uploader(state.uploadUrl, path, std::move(done), std::move(progress));
        else
            getLogger().error("No uploader for the dropped file '{}'", path);
    }
}

} // namespace

void setDropHandlers(const std::string& extensions, const std::string& uploadUrl, DragStateHandler dragState,
                     DropHandler drop) {
    DropState& state = dropState();
    state.extensions = extensions;
    state.uploadUrl = uploadUrl;
    state.dragState = std::move(dragState);
    state.drop = std::move(drop);
}

void clearDropHandlers() {
    dropState().dragState = nullptr;
    dropState().drop = nullptr;
}

void setFileUploader(FileUploader uploader) {
    dropState().uploader = std::move(uploader);
}

const FileUploader& fileUploader() {
    return dropState().uploader;
}

DropEffect CDropTarget::dragEnter(bool carriesFiles) {
    m_accept = carriesFiles;
    if (!dropState().drop) {
        m_accept = false;
        return DropEffect::None;
    }
    if (!m_accept)
        return DropEffect::None;
    notifyDrop(std::string(), true);
    return DropEffect::Copy;
}

void CDropTarget::dragLeave() {
    if (m_accept)
        notifyDrop(std::string(), false);
}

DropEffect CDropTarget::drop(const std::vector<std::string>& paths) {
    if (!m_accept)
        return DropEffect::None;
    for (const std::string& path : paths) {
        const std::size_t units = utf16Length(path);
        if (units == 0 || units >= kPathUnits)
            continue;
        notifyDrop(path, true);
    }
    notifyDrop(std::string(), false);
    return DropEffect::Copy;
}

void CDropTarget::handleEvent(const PlatformEvent& event) {
    switch (event.kind) {
    case PlatformEventKind::DropBegin:
        m_collecting = true;
        m_paths.clear();
        break;
    case PlatformEventKind::FileDrop:
        if (m_collecting) {
            m_paths.push_back(event.text);
        } else {
            dragEnter(true);
            drop({event.text});
        }
        break;
    case PlatformEventKind::TextDrop:
        if (!m_collecting)
            dragEnter(false);
        break;
    case PlatformEventKind::DropComplete:
        if (!m_collecting)
            break;
        m_collecting = false;
        // Text alone is no file list: refused, and nobody is told.
        if (dragEnter(!m_paths.empty()) == DropEffect::Copy)
            drop(m_paths);
        m_paths.clear();
        break;
    default:
        break;
    }
}

void registerDropTarget(IPlatformWindow*, std::unique_ptr<CDropTarget>& slot) {
    slot = std::make_unique<CDropTarget>();
}

void revokeDropTarget(IPlatformWindow*, std::unique_ptr<CDropTarget>& slot) {
    slot.reset();
}

} // namespace F2::platform
