#pragma once

#include "engine/core/AppInfo.h"
#include "engine/io/IResourcePackAccess.h"
#include "engine/renderer/text/FallbackSet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

class MVDataSource;
namespace platform {
class IPlatformWindow;
}

// The virtual operations of the platform layer. Callers reach them through the application core; the
// platform class implements them over engine/platform.
class AppCore : public IResourcePackAccess {
public:
    ~AppCore() override = default;

    // The program's temporary folder (the system's, then "Zurered/"); not created.
    virtual std::string tempFolder() const = 0;
    std::string tempPath() const { return tempFolder(); }
    void tempPath(std::string& out) const { out = tempFolder(); }

    // The per-user data folder with a trailing "/", or "files/" when the system names none.
    virtual std::string dataFolder() const = 0;
    std::string dataFolderPath() const { return dataFolder(); }

    // Whole files of the data folder. Reading a missing file gives an empty text.
    virtual std::string readDataFile(const std::string& name) const = 0;
    virtual bool writeDataFile(const std::string& name, std::string_view bytes) = 0;
    std::string loadFromDisk(const std::string& name) const { return readDataFile(name); }
    std::string loadTextFromDisk(const std::string& name) const { return readDataFile(name); }
    bool saveToDisk(const std::string& name, const void* bytes, std::size_t length) {
        return writeDataFile(name, std::string_view(static_cast<const char*>(bytes), length));
    }
    bool saveTextToDisk(const std::string& name, const std::string& text) {
        return writeDataFile(name, text);
    }
    // A source over a data-folder file; one that reads nothing when the file is missing.
    virtual std::shared_ptr<MVDataSource> openDataFile(const std::string& name) const = 0;

    // Cursor kinds 0..8 (arrow, grab, grabbing, hand, resize left-right, resize up-down, move, text, not
    // allowed); applied by the window at its next frame.
    virtual void setCursorKind(int kind) = 0;
    virtual int cursorKind() const = 0;
    void setCursor(int kind) { setCursorKind(kind); }
    void setCursorShape(int kind) { setCursorKind(kind); }
    void setApplicationCursor(int kind) { setCursorKind(kind); }

    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual void bringToFront() = 0;
    virtual void openUrl(const std::string& address) = 0;
    void openUrlInWindow(const std::string& address, const std::string&, const std::string&) {
        openUrl(address);
    }

    virtual std::string clipboardText() = 0;
    std::string getClipboardText() { return clipboardText(); }
    virtual void setClipboardText(const std::string& utf8) = 0;
    // The program's main window; null while there is none.
    virtual platform::IPlatformWindow* mainWindow() const { return nullptr; }

    // Bytes from the system's random source; empty when it fails, and callers then use their own.
    virtual std::vector<std::uint8_t> randomBytes(std::size_t count) const = 0;

    // Fills a font's fallback set for a weight (0 normal, 1 thin, 2 bold) with the system's faces. This
    // program ships the faces it falls back to in its pack rather than relying on what the system has
    // installed.
    void fillFallbackFonts(std::int32_t weight, FallbackSet& set) const {
        fillFallbackFontsFromPack(weight, set);
    }

    // Animations always run on the desktop.
    virtual bool uiAnimationsEnabled() const { return true; }
    int platformIdentifier() const { return F2::platformIdentifier; }
    int platformVariant() const { return F2::platformVariant; }
};

} // namespace F2
