#include "engine/core/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fmt/format.h>

namespace F2 {

namespace {

struct SwitchHelp {
    std::string_view name;
    std::string_view value;
    std::string_view text;
};

// The switches read at start-up. The developer switches further down take effect only in developer mode.
constexpr std::array switchHelp{
    SwitchHelp{"help", "", "print this text and exit"},
    SwitchHelp{"rect", "x,y,w,h", "window position and size"},
    SwitchHelp{"fullscreen", "bool", "start in full-screen mode"},
    SwitchHelp{"target-host", "host", "platform host, optionally with http:// or https://"},
    SwitchHelp{"locale-host", "host", "host of the translations service"},
    SwitchHelp{"target-ws", "url", "websocket URL of the platform"},
    SwitchHelp{"proxy", "[login:password@]address[:port]", "proxy for every connection"},
    SwitchHelp{"ca-file", "file",
               "certificate authorities to trust for TLS (else ZURERED_CA_FILE, else the system's)"},
    SwitchHelp{"show-active-id-and-type", "id,type", "open this asset once the trade room runs"},
    SwitchHelp{"balanceId", "id", "balance to select"},
    SwitchHelp{"locale", "locale", "interface language and locale, such as en_US"},
    SwitchHelp{"use-d3d9", "bool", "use the older renderer back-end"},
    SwitchHelp{"libname", "file", "automation library to load"},
    SwitchHelp{"test-id", "text", "name reported to the automation"},
    SwitchHelp{"test-host", "host", "automation host (127.0.0.1)"},
    SwitchHelp{"test-port", "port", "automation port (9680)"},
    SwitchHelp{"debug-mode", "bool", "log everything"},
    SwitchHelp{"show-fps", "bool", "show the frame rate"},
    SwitchHelp{"vsync-rate", "n", "presentation interval"},
    SwitchHelp{"screen", "name", "open a demo screen in place of the first screen: html"},
    SwitchHelp{"tray-tag", "text", "set by the tray notifier"},
    SwitchHelp{"upd-ver", "version", "update version to ask for (developer mode)"},
    SwitchHelp{"datacenter-id", "text", "data centre cookie (developer mode)"},
    SwitchHelp{"virtual-keyboard", "bool", "on-screen keyboard (developer mode)"},
    SwitchHelp{"sleep-delay", "seconds", "sign out after a longer suspension (developer mode)"},
    SwitchHelp{"emulate-touch", "bool", "mouse drives touch input (developer mode)"},
    SwitchHelp{"crash-mode", "bool", "crash reporting test (developer mode)"},
    SwitchHelp{"anim-speed", "factor", "animation speed (developer mode)"},
    SwitchHelp{"transition-speed", "factor", "transition speed (developer mode)"},
    SwitchHelp{"traffic-file", "file", "record network traffic (developer mode)"},
};

constexpr bool isValueOf(std::string_view argument) {
    return argument.empty() || argument.front() != '-';
}

} // namespace

const std::string& developerModeSwitchName() {
    static const std::string name = [] {
        constexpr std::array<int, 10> codes{100, 101, 118, 101, 108, 45, 109, 111, 100, 101};
        std::string text;
        for (int code : codes)
            text.push_back(static_cast<char>(code));
        return text;
    }();
    return name;
}

const std::vector<std::string_view>& knownSwitches() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& entry : switchHelp)
            list.push_back(entry.name);
        list.push_back("-help");
        list.push_back(developerModeSwitchName());
        return list;
    }();
    return names;
}

bool isKnownSwitch(std::string_view name) {
    const auto& names = knownSwitches();
    return std::find(names.begin(), names.end(), name) != names.end();
}

CommandLineResult parseCommandLine(std::span<const std::string> arguments) {
    CommandLineResult result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (isValueOf(argument)) {
            result.positional.push_back(argument);
            continue;
        }
        const std::string name = argument.substr(1);
        std::string value;
        if (i + 1 < arguments.size() && isValueOf(arguments[i + 1]))
            value = arguments[++i];
        if (!isKnownSwitch(name)) {
            if (result.status == CommandLineResult::Status::Ok) {
                result.status = CommandLineResult::Status::UnknownSwitch;
                result.unknownSwitch = name;
            }
            continue;
        }
        if ((name == "help" || name == "-help") && result.status == CommandLineResult::Status::Ok)
            result.status = CommandLineResult::Status::HelpRequested;
        result.configuration.insert(name, value);
    }
    return result;
}

CommandLineResult parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return parseCommandLine(arguments);
}

std::string usageText(std::string_view programName) {
    std::string text = fmt::format(" Usage: {} [host] [debug] [-switch value]...\n\n", programName);
    for (const auto& entry : switchHelp) {
        const std::string left = entry.value.empty() ? fmt::format("-{}", entry.name)
                                                     : fmt::format("-{} {}", entry.name, entry.value);
        text += fmt::format("   {:<44} {}\n", left, entry.text);
    }
    text += "\n Boolean values: true, ON or 1; \"!\" in front negates.\n";
    return text;
}

WindowRect parseWindowRect(std::string_view text) {
    std::array<int, 4> parts{};
    std::size_t count = 0;
    for (;;) {
        const auto comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        if (count == parts.size())
            return {};
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), parts[count]);
        if (ec != std::errc() || ptr != piece.data() + piece.size())
            return {};
        ++count;
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (count != parts.size() || parts[2] <= 0 || parts[3] <= 0)
        return {};
    return {parts[0], parts[1], parts[2], parts[3], true};
}

} // namespace F2
