#include "engine/platform/ChildProcess.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace F2::platform {
namespace {

std::vector<std::string> splitAtNul(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (auto end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

TEST(ChildProcessTest, ArgumentsReachTheChildUnchanged) {
    const std::vector<std::string> arguments = {
        "two words",
        "\"double\" 'single'",
        "a; rm -rf /tmp/nothing",
        "$(echo no) `echo no` $HOME",
        "back\\slash",
        "*",
        "",
        "|&><\ttab\nnewline",
        "-n",
        "caf\xC3\xA9",
    };
    std::vector<std::string> argv = {"printf", "%s\\0"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    SpawnOptions options;
    options.captureOutput = true;
    auto child = ChildProcess::start(argv, options);
    ASSERT_TRUE(child.has_value());
    const std::string output = child->readOutput();
    EXPECT_EQ(child->wait(), 0);
    EXPECT_EQ(splitAtNul(output), arguments);
}

TEST(ChildProcessTest, ExitCodesAndFailuresToStart) {
    struct Case {
        std::vector<std::string> argv;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {{"true"}, 0},
        {{"sh", "-c", "exit 3"}, 3},
        {{"/bin/sh", "-c", "exit 255"}, 255},
        {{"sh", "-c", "kill -KILL $$"}, 128 + 9},
        {{"/no/such/program"}, std::nullopt},
        {{"no-such-program-in-path-zr"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.empty() ? "(empty)" : c.argv.back());
        EXPECT_EQ(ChildProcess::run(c.argv), c.expected);
    }
}

TEST(ChildProcessTest, WaitingRunningAndWorkingFolder) {
    auto sleeper = ChildProcess::start({"sleep", "5"});
    ASSERT_TRUE(sleeper.has_value());
    EXPECT_TRUE(sleeper->isRunning());
    EXPECT_FALSE(sleeper->tryWait().has_value());
    ASSERT_EQ(ChildProcess::run({"kill", std::to_string(sleeper->pid())}), 0);
    EXPECT_EQ(sleeper->wait(), 128 + 15);
    EXPECT_FALSE(sleeper->isRunning());
    EXPECT_EQ(sleeper->wait(), 128 + 15); // collected once, remembered

    SpawnOptions options;
    options.captureOutput = true;
    options.workingDirectory = "/";
    auto pwd = ChildProcess::start({"pwd"}, options);
    ASSERT_TRUE(pwd.has_value());
    EXPECT_EQ(pwd->readOutput(), "/\n");
    EXPECT_EQ(pwd->wait(), 0);

    options.workingDirectory = "/no/such/folder";
    EXPECT_FALSE(ChildProcess::start({"pwd"}, options).has_value());
}

TEST(ChildProcessTest, TheChildGetsNoneOfOurOpenFiles) {
    // Opened without close-on-exec, as some libraries do.
    const int opened = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(opened, 0);
    // A number well above what ls opens for itself.
    const int inherited = ::dup2(opened, 40);
    ::close(opened);
    ASSERT_EQ(inherited, 40);
    SpawnOptions options;
    options.captureOutput = true;
    auto child = ChildProcess::start({"ls", "/proc/self/fd"}, options);
    ASSERT_TRUE(child.has_value());
    std::istringstream output(child->readOutput());
    EXPECT_EQ(child->wait(), 0);
    ::close(inherited);
    std::vector<int> open;
    for (int fd; output >> fd;)
        open.push_back(fd);
    // 0-2, plus the one ls opens to read the folder.
    EXPECT_LE(open.size(), 4u);
    EXPECT_EQ(std::count(open.begin(), open.end(), inherited), 0);
}

TEST(ChildProcessTest, MovedFromHandleOwnsNothing) {
    auto child = ChildProcess::start({"true"});
    ASSERT_TRUE(child.has_value());
    ChildProcess moved = std::move(*child);
    EXPECT_EQ(child->pid(), -1);
    EXPECT_FALSE(child->wait().has_value());
    EXPECT_EQ(moved.wait(), 0);
}

TEST(ChildProcessTest, AddressesThatWouldReadAsOptionsAreRefused) {
    EXPECT_FALSE(ChildProcess::openUrl(""));
    EXPECT_FALSE(ChildProcess::openUrl("--help"));
}

} // namespace
} // namespace F2::platform
