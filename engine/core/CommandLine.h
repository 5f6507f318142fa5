#pragma once

#include "engine/io/MVConfiguration.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

// Every switch the program accepts, without its leading "-". New switches are added here only.
const std::vector<std::string_view>& knownSwitches();
bool isKnownSwitch(std::string_view name);
// The developer-mode switch: ten characters the program keeps as numbers, not as text.
const std::string& developerModeSwitchName();

struct CommandLineResult {
    enum class Status { Ok, HelpRequested, UnknownSwitch };
    Status status = Status::Ok;
    MVConfiguration configuration;
    std::vector<std::string> positional; // "[host] [debug]": arguments that are no switch and no value
    std::string unknownSwitch;           // the first unknown name, without the "-"
};

// "-name value" pairs; a value is the next argument unless that one begins with "-". The first
// occurrence of a name wins. "-help" and "--help" ask for the usage text. `arguments` excludes the
// program name.
CommandLineResult parseCommandLine(std::span<const std::string> arguments);
CommandLineResult parseCommandLine(int argc, const char* const* argv);

// " Usage:" followed by the program's synopsis and its switches.
std::string usageText(std::string_view programName = "Zurered");

// The window geometry given by "-rect x,y,width,height"; valid only when all four are numbers and the
// size is positive.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool valid = false;
};
WindowRect parseWindowRect(std::string_view text);

} // namespace F2
