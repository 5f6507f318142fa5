#pragma once

#include <optional>
#include <string>

namespace F2::platform {

// Where the program keeps its files. Values are UTF-8 and end with "/". They
// are read from the environment on every call, so tests isolate themselves by
// setting XDG_DATA_HOME, TMPDIR and HOME.
class Folders {
public:
    static constexpr const char* kProductFolder = "Zurered";
    // Used when neither XDG_DATA_HOME nor HOME says where the user's data goes.
    static constexpr const char* kFallbackDataFolder = "files/";

    // $XDG_DATA_HOME/Zurered/, else $HOME/.local/share/Zurered/, else "files/". Not created.
    static std::string dataFolder();
    // Creates the data folder when missing. The folder, or nothing when it
    // cannot be created or written to (logged).
    static std::optional<std::string> ensureDataFolder();
    // ${TMPDIR:-/tmp}/Zurered/. Not created.
    static std::string tempFolder();
    // ${XDG_RUNTIME_DIR:-/tmp}/Zurered/, where the programs' local sockets live. Not created.
    static std::string runtimeFolder();
    // The running program's file, from /proc/self/exe; empty when unknown (logged).
    static std::string executablePath();
    // The folder of executablePath(), ending with "/"; empty when unknown.
    static std::string programFolder();
};

} // namespace F2::platform
