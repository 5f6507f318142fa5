#include "engine/net/local/FileVersionInfo.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/testing/VersionedElf.h"
#include "engine/platform/Folders.h"

#include <gtest/gtest.h>

ZR_VERSION_RESOURCE("7.3.1.205");

namespace F2 {
namespace {

TEST(FileVersionInfoTest, TheProductVersionComesFromTheTableOfTheProgramsLanguage) {
    test::TempDir dir;
    const struct {
        const char* name;
        std::string block;
        std::string version;
        const char* logged;
    } cases[] = {
        {"own table",
         testing::versionBlock({{"040904b0", {{"FileVersion", "1"}, {"ProductVersion", "7.3.1"}}}}), "7.3.1",
         nullptr},
        {"second table",
         testing::versionBlock(
             {{"040704b0", {{"ProductVersion", "9.9.9"}}}, {"040904b0", {{"ProductVersion", "1.2.3"}}}}),
         "1.2.3", nullptr},
        {"only another language", testing::versionBlock({{"040704b0", {{"ProductVersion", "9.9.9"}}}}), "",
         "cannot query property from version info: no value \\StringFileInfo\\040904b0\\ProductVersion"},
        {"no resource", "", "", "cannot determine version info size for"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("program");
        ASSERT_TRUE(testing::writeVersionedElf(path, c.block));
        test::LogCapture log;
        EXPECT_EQ(FileVersionInfo(path).productVersion(), c.version);
        if (c.logged)
            EXPECT_TRUE(log.hasError(c.logged));
        else
            EXPECT_TRUE(log.errors().empty());
    }
}

TEST(FileVersionInfoTest, AFileWithoutResourceGivesNoValues) {
    test::TempDir dir;
    const std::string text = dir.file("notes.txt");
    saveFile(text, std::string_view("not a program"));
    test::LogCapture log;
    const FileVersionInfo info(text);
    EXPECT_TRUE(log.hasError("cannot determine version info size for '" + text + "': not a 64-bit ELF file"));
    EXPECT_EQ(info.productVersion(), "");
    EXPECT_TRUE(log.hasError("cannot query property from version info: empty query data"));

    EXPECT_EQ(FileVersionInfo(dir.file("missing")).productVersion(), "");
}

TEST(FileVersionInfoTest, TheRunningProgramCarriesItsEmbeddedResource) {
    const FileVersionInfo info(platform::Folders::executablePath());
    EXPECT_EQ(info.productVersion(), "7.3.1.205");
    EXPECT_EQ(info.directory() + info.fileName(), info.filePath());
    EXPECT_EQ(info.fileName(), "zr_net_tests");
}

} // namespace
} // namespace F2
