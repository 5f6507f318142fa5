#include "engine/io/FileSystem.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/MVInputFileStream.h"
#include "engine/io/testing/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace F2;
namespace fs = std::filesystem;

namespace {

std::string contents(const std::string& path) {
    const auto bytes = loadFile(path);
    return {bytes.begin(), bytes.end()};
}

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(AppendPathComponent, AddsOneSeparatorOnlyWhereNeeded) {
    struct Case {
        const char* path;
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/Zurered", "cfg.dat", "/data/Zurered/cfg.dat"},
        {"/data/Zurered/", "cfg.dat", "/data/Zurered/cfg.dat"},
        {"", "cfg.dat", "cfg.dat"},
        {"/", "tmp", "/tmp"},
        {"a", "", "a/"},
        {"files/", "sub/x.txt", "files/sub/x.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(appendPathComponent(c.path, c.component), c.expected) << c.path << " + " << c.component;
    }
}

TEST(FileExists, FilesAndFoldersButNothingElse) {
    test::TempDir dir;
    ASSERT_TRUE(saveFile(dir.file("a.txt"), std::string_view("x")));
    EXPECT_TRUE(fileExists(dir.file("a.txt")));
    EXPECT_TRUE(fileExists(dir.path().string()));
    EXPECT_FALSE(fileExists(dir.file("missing.txt")));
    EXPECT_FALSE(fileExists(""));
}

TEST(LoadFile, ReadsWholeFilesAndLogsWhatCannotBeRead) {
    test::TempDir dir;
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i % 253);
    }
    ASSERT_TRUE(saveFile(dir.file("big.bin"), big));
    EXPECT_EQ(contents(dir.file("big.bin")), big);
    ASSERT_TRUE(saveFile(dir.file("empty"), std::string_view()));
    EXPECT_TRUE(loadFile(dir.file("empty")).empty());

    for (const std::string& path : {dir.file("missing"), dir.path().string()}) {
        test::LogCapture log;
        EXPECT_TRUE(loadFile(path).empty());
        ASSERT_EQ(log.errors().size(), 1u) << path;
        EXPECT_EQ(log.errors()[0].rfind("Unable to load file: '" + path + "': ", 0), 0u) << log.errors()[0];
    }
    // Without the log line, a missing file and one that cannot be read are told apart.
    std::vector<std::uint8_t> bytes{1};
    EXPECT_EQ(readWholeFile(dir.file("missing"), bytes), ENOENT);
    EXPECT_EQ(readWholeFile(dir.path().string(), bytes), EISDIR);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(readWholeFile(dir.file("big.bin"), bytes), 0);
    EXPECT_EQ(bytes.size(), big.size());
}

TEST(MoveAside, EveryCopyKeepsItsOwnNumberedName) {
    test::TempDir dir;
    const std::string path = dir.file("localstorage");
    const std::string expected[] = {path + ".bad", path + ".bad.2", path + ".bad.3"};
    for (int copy = 0; copy < 3; ++copy) {
        ASSERT_TRUE(saveFile(path, "copy " + std::to_string(copy)));
        EXPECT_EQ(moveAside(path, ".bad"), expected[copy]);
        EXPECT_FALSE(fileExists(path));
    }
    for (int copy = 0; copy < 3; ++copy) {
        EXPECT_EQ(contents(expected[copy]), "copy " + std::to_string(copy));
    }
    EXPECT_EQ(moveAside(dir.file("missing"), ".bad"), "");
}

TEST(PathNames, NormalFormAndFolder) {
    EXPECT_EQ(normalizePath("/opt/zurered/./bin/../Zurered"), "/opt/zurered/Zurered");
    EXPECT_EQ(normalizePath("a//b/"), "a/b/");
    EXPECT_EQ(normalizePath(""), "");
    EXPECT_EQ(parentPath("/opt/zurered/Zurered"), "/opt/zurered/");
    EXPECT_EQ(parentPath("/"), "/");
    EXPECT_EQ(parentPath("Zurered"), "");
}

TEST(CopyFile, CopiesWithPermissionsAndReplacesOnlyWhenAsked) {
    test::TempDir dir;
    const std::string source = dir.file("ZureredUpdateService");
    const std::string target = dir.file("ZureredUpdateServiceHelper");
    ASSERT_TRUE(saveFile(source, std::string_view("new")));
    fs::permissions(source, fs::perms::owner_all);
    ASSERT_TRUE(saveFile(target, std::string_view("old")));

    test::LogCapture log;
    EXPECT_FALSE(copyFile(source, target, false));
    EXPECT_TRUE(log.hasError("Unable to copy file '" + source + "' to '" + target + "'"));
    EXPECT_EQ(contents(target), "old");
    EXPECT_TRUE(copyFile(source, target, true));
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_all);
    EXPECT_FALSE(copyFile(dir.file("missing"), target, true));
}

TEST(SaveFile, ReplacesContentsAndLeavesNoTemporaryFiles) {
    test::TempDir dir;
    const std::string path = dir.file("cfg.dat");
    ASSERT_TRUE(saveFile(path, std::string_view("first version, longer")));
    // A reader that opened the old file keeps seeing it whole: the new one is put in
    // place by a rename, not written over it.
    MVInputFileStream reader(path);
    ASSERT_TRUE(saveFile(path, std::string_view("second"), true));
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(reader.readAll(), "first version, longer");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(SaveFile, KeepsPermissionsOfTheFileItReplaces) {
    test::TempDir dir;
    const std::string path = dir.file("key");
    ASSERT_TRUE(saveFile(path, std::string_view("a")));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(saveFile(path, std::string_view("b")));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SaveFile, FailureLogsAndKeepsTheOldContents) {
    test::TempDir dir;
    {
        test::LogCapture log;
        const std::string path = dir.file("no-such-folder/cfg.dat");
        EXPECT_FALSE(saveFile(path, std::string_view("x")));
        EXPECT_TRUE(log.hasError("Unable to save file: '" + path + "': "));
    }
    {
        // The rename cannot replace a folder: the temporary file must not stay behind.
        const std::string folder = dir.file("folder");
        fs::create_directories(folder + "/inside");
        test::LogCapture log;
        EXPECT_FALSE(saveFile(folder, std::string_view("x")));
        EXPECT_TRUE(log.hasError("Unable to save file: '" + folder + "': "));
        EXPECT_TRUE(fs::is_directory(folder + "/inside"));
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
}

TEST(SaveFile, ReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    test::TempDir dir;
    const std::string path = dir.file("locked/cfg.dat");
    fs::create_directory(dir.file("locked"));
    ASSERT_TRUE(saveFile(path, std::string_view("old")));
    fs::permissions(dir.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    test::LogCapture log;
    EXPECT_FALSE(saveFile(path, std::string_view("new")));
    EXPECT_TRUE(log.hasError("Unable to save file: '" + path + "': Permission denied"));
    EXPECT_EQ(contents(path), "old");
    fs::permissions(dir.file("locked"), fs::perms::owner_all);
    EXPECT_EQ(entriesIn(dir.file("locked")), 1u);
}

TEST(PathNames, LastComponentAndStableLetters) {
    struct Case {
        const char* path;
        const char* fileNameOf;
        const char* pathFileName;
    };
    const Case cases[] = {
        {"/tmp/Zurered/httpcache/abc", "abc", "abc"},
        {"  /a/b.txt", "b.txt", "b.txt"},
        {"C:\\Users\\me\\report.pdf", "C:\\Users\\me\\report.pdf", "report.pdf"},
        {"dir\\sub/file", "file", "file"},
        {"plain", "plain", "plain"},
        {"/ends/with/", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileNameOf(c.path), c.fileNameOf) << c.path;
        EXPECT_EQ(pathFileName(c.path), c.pathFileName) << c.path;
    }
    // Hexadecimal digests become names of letters only, one-to-one.
    EXPECT_EQ(digitsToLetters("0123456789abcdef-X"), "ghijklmnopabcdef-X");
}

TEST(Directories, MadeListedAndRemovedWithTheirContents) {
    test::TempDir dir;
    const std::string deep = dir.file("a/b/c");
    EXPECT_FALSE(directoryExists(deep));
    ASSERT_TRUE(createDirectories(deep));
    EXPECT_TRUE(directoryExists(deep));
    EXPECT_TRUE(createDirectories(deep)); // already there
    ASSERT_TRUE(saveFile(deep + "/f.txt", std::string_view("123456789")));
    EXPECT_FALSE(directoryExists(deep + "/f.txt"));
    EXPECT_EQ(fileSize(deep + "/f.txt"), 9);
    EXPECT_EQ(fileCrc32(deep + "/f.txt"), 0xCBF43926u);
    EXPECT_EQ(fileCrc32(deep + "/missing"), 0u);

    auto names = listDirectory(deep);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "f.txt"}));

    // A link inside is removed, not followed.
    test::TempDir outside;
    ASSERT_TRUE(saveFile(outside.file("keep.txt"), std::string_view("k")));
    fs::create_directory_symlink(outside.path(), dir.file("a/link"));
    EXPECT_TRUE(removeDirectory(dir.file("a")));
    EXPECT_FALSE(fileExists(dir.file("a")));
    EXPECT_TRUE(fileExists(outside.file("keep.txt")));

    test::LogCapture log;
    EXPECT_FALSE(removeDirectory(dir.file("a")));
    EXPECT_FALSE(removeFile(dir.file("gone.txt")));
    EXPECT_EQ(fileSize(dir.file("gone.txt")), 0);
    EXPECT_EQ(log.errors().size(), 3u);
    EXPECT_TRUE(log.hasError("Can't remove dir '"));
    EXPECT_TRUE(log.hasError("Unable to get file size: '"));
}

TEST(PrivateDirectory, OnlyOurOwnUnsharedFolderIsTrusted) {
    test::TempDir dir;
    const std::string made = dir.file("cache/inner");
    ASSERT_TRUE(ensurePrivateDirectory(made));
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const std::string shared = dir.file("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0770), 0);
    EXPECT_FALSE(ensurePrivateDirectory(shared));

    const std::string link = dir.file("link");
    fs::create_directory_symlink(made, link);
    EXPECT_FALSE(ensurePrivateDirectory(link));

    ASSERT_TRUE(saveFile(dir.file("file"), std::string_view("x")));
    EXPECT_FALSE(ensurePrivateDirectory(dir.file("file")));
    EXPECT_FALSE(ensurePrivateDirectory(""));
}
