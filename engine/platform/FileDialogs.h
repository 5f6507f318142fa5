#pragma once

#include "engine/platform/CDropTarget.h"

#include <functional>
#include <string>
#include <vector>

namespace F2::platform {

using FileChosen = std::function<void(const std::string& path)>;

// The desktop's file dialogs, shown by the zenity program started with an argument vector. `extensions` is a
// ";"-separated list of patterns ("*.png;*.jpg"; empty: no filter).
//
// The open and save dialogs run on a worker of the shared pool, so that the window keeps drawing; the choice
// reaches `onChosen` on that worker, and the caller hands it to the main thread itself. A cancelled dialog,
// or one that cannot be shown, calls nothing and is logged.
void openFileDialog(const std::string& title, const std::string& extensions, FileChosen onChosen);
void saveFileDialog(const std::string& title, const std::string& extensions, const std::string& defaultName,
                    FileChosen onChosen);
// The open dialog, then on the worker `onChosen` and the upload of the chosen file to `uploadUrl`.
void chooseAndUploadFile(const std::string& title, const std::string& extensions,
                         const std::string& uploadUrl, FileChosen onChosen, UploadDone done,
                         UploadProgress progress);
// Blocks its caller until the folder dialog closes; the chosen folder, or "" when cancelled or not shown.
// Keep it off the main thread.
std::string browseForFolder(const std::string& title);

// The argument vector of a dialog: "open", "save" or "folder".
std::vector<std::string> fileDialogArguments(const std::string& kind, const std::string& title,
                                             const std::string& extensions, const std::string& defaultName);

} // namespace F2::platform
