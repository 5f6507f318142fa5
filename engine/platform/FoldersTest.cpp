#include "engine/platform/Folders.h"

#include "engine/base/testing/ScopedEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace F2::platform {
namespace {

TEST(FoldersTest, DataAndTemporaryFoldersFollowTheEnvironment) {
    struct Case {
        std::optional<std::string> xdg, home, tmpdir;
        std::string data, temp;
    };
    const Case cases[] = {
        {"/x/data", "/home/u", "/var/t", "/x/data/Zurered/", "/var/t/Zurered/"},
        {"/x/data/", "/home/u", "/var/t/", "/x/data/Zurered/", "/var/t/Zurered/"},
        {std::nullopt, "/home/u", std::nullopt, "/home/u/.local/share/Zurered/", "/tmp/Zurered/"},
        {"", "/home/u/", "", "/home/u/.local/share/Zurered/", "/tmp/Zurered/"},
        {"relative/data", "/home/u", std::nullopt, "/home/u/.local/share/Zurered/", "/tmp/Zurered/"},
        {std::nullopt, std::nullopt, std::nullopt, "files/", "/tmp/Zurered/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        test::ScopedEnvironment environment;
        environment.set("XDG_DATA_HOME", c.xdg);
        environment.set("HOME", c.home);
        environment.set("TMPDIR", c.tmpdir);
        EXPECT_EQ(Folders::dataFolder(), c.data);
        EXPECT_EQ(Folders::tempFolder(), c.temp);
    }
}

TEST(FoldersTest, RuntimeFolderFollowsXdgRuntimeDir) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"/run/user/1000", "/run/user/1000/Zurered/"},
        {"relative", "/tmp/Zurered/"},
        {std::nullopt, "/tmp/Zurered/"},
    };
    for (const auto& [value, expected] : cases) {
        test::ScopedEnvironment environment;
        environment.set("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(Folders::runtimeFolder(), expected);
    }
}

TEST(FoldersTest, EnsuringTheDataFolderCreatesItOrReportsWhyNot) {
    const auto base = std::filesystem::temp_directory_path() / ("zr-folders-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    test::ScopedEnvironment environment;

    environment.set("XDG_DATA_HOME", (base / "nested" / "data").string());
    const auto created = Folders::ensureDataFolder();
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(*created, (base / "nested" / "data" / "Zurered").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(*created));
    EXPECT_EQ(Folders::ensureDataFolder(), created); // already there

    // A file where a folder should be: no folder can be made, whoever runs the test.
    std::ofstream(base / "blocker") << "x";
    environment.set("XDG_DATA_HOME", (base / "blocker").string());
    EXPECT_FALSE(Folders::ensureDataFolder().has_value());

    std::filesystem::remove_all(base);
}

TEST(FoldersTest, ProgramFolderHoldsTheRunningProgram) {
    const std::string executable = Folders::executablePath();
    EXPECT_EQ(std::filesystem::path(executable).filename(), "zr_platform_tests");
    const std::string folder = Folders::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder + "zr_platform_tests", executable);
}

} // namespace
} // namespace F2::platform
