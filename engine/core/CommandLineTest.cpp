#include "engine/core/CommandLine.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

using Status = CommandLineResult::Status;

CommandLineResult parse(std::vector<std::string> arguments) {
    return parseCommandLine(arguments);
}

TEST(CommandLineTest, SwitchValues) {
    const struct {
        std::vector<std::string> arguments;
        std::string name;
        std::string expected;
    } cases[] = {
        {{"-locale", "th_TH"}, "locale", "th_TH"},
        // The first occurrence wins.
        {{"-locale", "th_TH", "-locale", "ru_RU"}, "locale", "th_TH"},
        // A following argument that begins with "-" is the next switch, not a value.
        {{"-debug-mode", "-locale", "en"}, "debug-mode", ""},
        {{"-debug-mode", "-locale", "en"}, "locale", "en"},
        {{"-vsync-rate", "-1"}, "vsync-rate", ""},
        // A switch at the end has an empty value.
        {{"-locale", "en", "-show-fps"}, "show-fps", ""},
        {{"-target-host", "http://127.0.0.1:8080/"}, "target-host", "http://127.0.0.1:8080/"},
    };
    for (const auto& c : cases) {
        const CommandLineResult result = parse(c.arguments);
        ASSERT_TRUE(result.configuration.contains(c.name)) << c.name;
        EXPECT_EQ(result.configuration.getString(c.name), c.expected) << c.name;
    }
}

TEST(CommandLineTest, BooleanSwitches) {
    const struct {
        std::vector<std::string> arguments;
        bool expected;
    } cases[] = {
        {{"-debug-mode"}, false},          {{"-debug-mode", "1"}, true},  {{"-debug-mode", "true"}, true},
        {{"-debug-mode", "ON"}, true},     {{"-debug-mode", "!0"}, true}, {{"-debug-mode", "on"}, false},
        {{"-debug-mode", "!true"}, false}, {{"-debug-mode", "0"}, false},
    };
    for (const auto& c : cases) {
        const CommandLineResult result = parse(c.arguments);
        EXPECT_EQ(result.configuration.getBool("debug-mode"), c.expected)
            << (c.arguments.size() > 1 ? c.arguments[1] : "(no value)");
    }
}

TEST(CommandLineTest, HelpUnknownSwitchesAndPositionalArguments) {
    EXPECT_EQ(parse({"--help"}).status, Status::HelpRequested);
    EXPECT_EQ(parse({"-help"}).status, Status::HelpRequested);
    EXPECT_EQ(parse({}).status, Status::Ok);

    const CommandLineResult unknown = parse({"-locale", "en", "-no-such", "x", "-other-bad"});
    EXPECT_EQ(unknown.status, Status::UnknownSwitch);
    EXPECT_EQ(unknown.unknownSwitch, "no-such");
    EXPECT_FALSE(unknown.configuration.contains("no-such"));

    // A negative number after a switch is read as a switch name of its own.
    EXPECT_EQ(parse({"-vsync-rate", "-1"}).unknownSwitch, "1");

    const CommandLineResult positional = parse({"demo.host", "debug", "-locale", "en"});
    EXPECT_EQ(positional.status, Status::Ok);
    EXPECT_EQ(positional.positional, (std::vector<std::string>{"demo.host", "debug"}));

    // Switches that other programs pass, and the developer switch, are accepted.
    EXPECT_EQ(parse({"-tray-tag", "t1", "-" + developerModeSwitchName(), "1"}).status, Status::Ok);
    EXPECT_EQ(developerModeSwitchName().size(), 10u);
}

TEST(CommandLineTest, UsageTextNamesTheSynopsisAndEverySwitch) {
    const std::string usage = usageText();
    EXPECT_EQ(usage.rfind(" Usage:", 0), 0u);
    EXPECT_NE(usage.find("[host] [debug]"), std::string::npos);
    EXPECT_NE(usage.find("-target-host"), std::string::npos);
    // The developer switch stays out of the help.
    EXPECT_EQ(usage.find(developerModeSwitchName()), std::string::npos);
}

TEST(CommandLineTest, WindowRect) {
    const struct {
        const char* text;
        bool valid;
        int x, y, width, height;
    } cases[] = {
        {"10,20,800,600", true, 10, 20, 800, 600}, {"-5,-6,100,50", true, -5, -6, 100, 50},
        {"10,20,800", false, 0, 0, 0, 0},          {"10,20,800,600,1", false, 0, 0, 0, 0},
        {"10,20,0,600", false, 0, 0, 0, 0},        {"a,20,800,600", false, 0, 0, 0, 0},
        {"10,20,800,600x", false, 0, 0, 0, 0},     {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const WindowRect rect = parseWindowRect(c.text);
        EXPECT_EQ(rect.valid, c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(rect.x, c.x);
            EXPECT_EQ(rect.y, c.y);
            EXPECT_EQ(rect.width, c.width);
            EXPECT_EQ(rect.height, c.height);
        }
    }
}

} // namespace
} // namespace F2
