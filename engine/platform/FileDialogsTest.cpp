#include "engine/platform/FileDialogs.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/io/testing/TempDir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace F2::platform {
namespace {

using ::testing::ElementsAre;

// PATH holds only a temporary folder, in which a test may put a fake zenity.
class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { environment.set("PATH", bin.path().string()); }
    void fakeZenity(const std::string& body) {
        const std::string path = bin.file("zenity");
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
    }
    // Waits for a line the dialog's worker logs: a bound for a busy machine, not a wait for time to pass.
    bool logged(std::string_view part) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string& line : capture.lines()) {
                if (line.find(part) != std::string::npos)
                    return true;
            }
            std::this_thread::yield();
        }
        return false;
    }

    test::TempDir bin;
    test::TempDir work;
    test::ScopedEnvironment environment;
    test::LogCapture capture;
};

TEST_F(FileDialogsTest, ArgumentVectorsCarryTitleAndPatternsUntouched) {
    EXPECT_THAT(
        fileDialogArguments("open", "Pick; $(rm -rf ~)", "*.png;*.jpg", ""),
        ElementsAre("zenity", "--file-selection", "--title=Pick; $(rm -rf ~)", "--file-filter=*.png *.jpg"));
    EXPECT_THAT(fileDialogArguments("open", "Any", "", ""),
                ElementsAre("zenity", "--file-selection", "--title=Any"));
    EXPECT_THAT(fileDialogArguments("save", "Save", "*.csv", "report.csv"),
                ElementsAre("zenity", "--file-selection", "--title=Save", "--save", "--filename=report.csv",
                            "--file-filter=*.csv"));
    EXPECT_THAT(fileDialogArguments("folder", "Where", "*.x", "n"),
                ElementsAre("zenity", "--file-selection", "--title=Where", "--directory"));
}

TEST_F(FileDialogsTest, TheChoiceArrivesOnAWorkerWhileTheCallerGoesOn) {
    const std::string gate = work.file("gate");
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    environment.set("ARGS", work.file("args"));
    environment.set("GATE", gate);
    // Holds the dialog open until the test lets it go.
    fakeZenity("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ARGS\"\nread line < \"$GATE\"\n"
               "echo '/home/u/r\xC3\xA9sum\xC3\xA9 1.png'\necho '/ignored'\n");
    std::promise<std::pair<std::string, std::thread::id>> chosen;
    openFileDialog("Attach; $(id)", "*.png", [&](const std::string& path) {
        chosen.set_value({path, std::this_thread::get_id()});
    });
    auto result = chosen.get_future();
    EXPECT_NE(result.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the caller is not held";
    std::ofstream(gate) << "go\n";
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto [path, thread] = result.get();
    EXPECT_EQ(path, "/home/u/r\xC3\xA9sum\xC3\xA9 1.png");
    EXPECT_NE(thread, std::this_thread::get_id());
    std::ifstream args(work.file("args"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(args, line);)
        lines.push_back(line);
    EXPECT_THAT(lines, ElementsAre("--file-selection", "--title=Attach; $(id)", "--file-filter=*.png"));
}

TEST_F(FileDialogsTest, ACancelledDialogCallsNothingAndLogs) {
    fakeZenity("exit 1\n");
    std::atomic<bool> called = false;
    openFileDialog("Open", "", [&](const std::string&) { called = true; });
    ASSERT_TRUE(logged("File dialog 'Open' closed without a choice"));
    EXPECT_FALSE(called);
    EXPECT_EQ(browseForFolder("Folder"), "");
}

TEST_F(FileDialogsTest, WithoutZenityNothingIsChosenAndTheReasonIsLogged) {
    std::atomic<bool> called = false;
    saveFileDialog("Save", "*.csv", "report.csv", [&](const std::string&) { called = true; });
    ASSERT_TRUE(logged("'zenity' cannot be started"));
    EXPECT_FALSE(called);
    EXPECT_EQ(browseForFolder("Folder"), "");
}

TEST_F(FileDialogsTest, AChosenFileIsUploadedAfterTheCallerHeardOfIt) {
    fakeZenity("echo /tmp/chosen.txt\n");
    std::promise<std::string> uploaded;
    std::vector<std::string> order;
    setFileUploader([&](const std::string& url, const std::string& path, UploadDone, UploadProgress) {
        order.push_back("upload");
        uploaded.set_value(url + " " + path);
    });
    chooseAndUploadFile(
        "Attach", "", "https://files.example/api/v1/file",
        [&](const std::string& path) { order.push_back("chosen " + path); }, [](std::int32_t, std::string) {},
        [](std::uint64_t, std::uint64_t) {});
    setFileUploader(nullptr);
    auto result = uploaded.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(result.get(), "https://files.example/api/v1/file /tmp/chosen.txt");
    EXPECT_THAT(order, ElementsAre("chosen /tmp/chosen.txt", "upload"));
}

} // namespace
} // namespace F2::platform
