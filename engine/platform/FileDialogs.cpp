#include "engine/platform/FileDialogs.h"

#include "engine/base/Logger.h"
#include "engine/base/ThreadPool.h"
#include "engine/platform/ChildProcess.h"

#include <optional>

namespace F2::platform {

namespace {

constexpr const char* kDialogProgram = "zenity";

// The first line the dialog printed, when it ended with a choice.
std::optional<std::string> runDialog(const std::vector<std::string>& argv, const std::string& title) {
    SpawnOptions options;
    options.captureOutput = true;
    std::optional<ChildProcess> child = ChildProcess::start(argv, options);
    if (!child) {
        getLogger().error("File dialog: '{}' cannot be started", kDialogProgram);
        return std::nullopt;
    }
    std::string output = child->readOutput();
    const std::optional<int> status = child->wait();
    if (!status || *status != 0) {
        getLogger().info("File dialog '{}' closed without a choice", title);
        return std::nullopt;
    }
    if (const std::size_t end = output.find('\n'); end != std::string::npos)
        output.resize(end);
    if (output.empty()) {
        getLogger().info("File dialog gave no path");
        return std::nullopt;
    }
    return output;
}

void runOnWorker(std::vector<std::string> argv, const std::string& title, FileChosen onChosen) {
    auto future =
        ThreadPool::shared().submit([argv = std::move(argv), title, onChosen = std::move(onChosen)] {
            if (const std::optional<std::string> path = runDialog(argv, title); path && onChosen)
                onChosen(*path);
        });
    if (!future.valid())
        getLogger().error("File dialog: the worker pool takes no tasks");
}

} // namespace

std::vector<std::string> fileDialogArguments(const std::string& kind, const std::string& title,
                                             const std::string& extensions, const std::string& defaultName) {
    std::vector<std::string> argv{kDialogProgram, "--file-selection", "--title=" + title};
    if (kind == "folder") {
        argv.push_back("--directory");
        return argv;
    }
    if (kind == "save") {
        argv.push_back("--save");
        if (!defaultName.empty())
            argv.push_back("--filename=" + defaultName);
    }
    std::string patterns;
    std::size_t start = 0;
    while (start < extensions.size()) {
        std::size_t end = extensions.find(';', start);
        if (end == std::string::npos)
            end = extensions.size();
        if (end > start)
            patterns += (patterns.empty() ? "" : " ") + extensions.substr(start, end - start);
        start = end + 1;
    }
    if (!patterns.empty())
        argv.push_back("--file-filter=" + patterns);
    return argv;
}

void openFileDialog(const std::string& title, const std::string& extensions, FileChosen onChosen) {
    runOnWorker(fileDialogArguments("open", title, extensions, {}), title, std::move(onChosen));
}

void saveFileDialog(const std::string& title, const std::string& extensions, const std::string& defaultName,
                    FileChosen onChosen) {
    runOnWorker(fileDialogArguments("save", title, extensions, defaultName), title, std::move(onChosen));
}

void chooseAndUploadFile(const std::string& title, const std::string& extensions,
                         const std::string& uploadUrl, FileChosen onChosen, UploadDone done,
                         UploadProgress progress) {
    // Taken here, on the caller's thread, where the uploader is installed.
    openFileDialog(title, extensions,
                   [uploadUrl, upload = fileUploader(), onChosen = std::move(onChosen),
                    done = std::move(done), progress = std::move(progress)](const std::string& path) {
                       if (onChosen)
                           onChosen(path);
                       if (upload)
                           upload(uploadUrl, path, done, progress);
                       else
                           getLogger().error("No uploader for the chosen file '{}'", path);
                   });
}

std::string browseForFolder(const std::string& title) {
    return runDialog(fileDialogArguments("folder", title, {}, {}), title).value_or(std::string());
}

} // namespace F2::platform
