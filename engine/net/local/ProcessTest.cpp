#include "engine/net/local/Process.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace F2 {
namespace {

// Waits for a file the started program writes.
std::string waitForFile(const std::string& path) {
    for (int i = 0; i < 500 && !fileExists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < 100; ++i) {
        const auto bytes = loadFile(path);
        if (!bytes.empty() && bytes.back() == '\n')
            return std::string(bytes.begin(), bytes.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

TEST(ProcessTest, EachArgumentReachesTheProgramAsGiven) {
    test::TempDir dir;
    const std::string program = dir.file("Update Service");
    const std::string out = dir.file("arguments");
    saveFile(program, "#!/bin/sh\nprintf '[%s]' \"$@\" > '" + out + ".part'\necho >> '" + out +
                          ".part'\nmv '" + out + ".part' '" + out + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    Process process(program);
    ASSERT_TRUE(process.start({"--nodaemon", "two words", "\"quoted\"; rm -rf x", ""}));
    EXPECT_GT(process.processId(), 0);
    EXPECT_EQ(waitForFile(out), "[--nodaemon][two words][\"quoted\"; rm -rf x][]\n");
}

TEST(ProcessTest, AProgramThatCannotStartIsReported) {
    test::TempDir dir;
    test::LogCapture log;
    Process missing(dir.file("ZureredUpdateServiceHelper"));
    EXPECT_FALSE(missing.start({"--nodaemon"}));
    EXPECT_TRUE(log.hasError("Cannot start process: " + dir.file("ZureredUpdateServiceHelper")));
    EXPECT_EQ(missing.processId(), 0);
    EXPECT_FALSE(Process("").start());
}

} // namespace
} // namespace F2
