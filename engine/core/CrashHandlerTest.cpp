#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/core/CrashReport.h"
#include "engine/core/testing/LoopbackHttpServer.h"
#include "engine/io/testing/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace F2 {
namespace {

namespace fs = std::filesystem;

const std::string kChild = std::string(ZR_BINARY_DIR) + "/bin/zr_core_CrashChild";

struct ChildResult {
    bool exited = false;
    int code = -1;
    int signal = 0;
};

// Runs the child program with a time limit; the child is killed when it overstays.
ChildResult runChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kChild.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(kChild.c_str(), argv.data());
        ::_exit(127);
    }
    ChildResult result;
    if (pid < 0)
        return result;
    int status = 0;
    for (int i = 0; i < 600; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            result.exited = WIFEXITED(status);
            result.code = result.exited ? WEXITSTATUS(status) : -1;
            result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return result;
        }
        ::usleep(100'000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return result;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        files.push_back(entry.path());
    return files;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_tmp.path().empty());
        m_root = m_tmp.path();
        m_environment.set("XDG_DATA_HOME", (m_root / "data").string());
        m_environment.set("TMPDIR", m_root.string());
        m_environment.unsetProxies();
        m_folder = m_root / "data" / "Zurered" / "crashes";
    }

    // Lets a child crash and answers the one report file it left.
    fs::path crashChild(const std::string& mode, int expectedSignal) {
        const ChildResult result = runChild({m_folder.string(), mode});
        EXPECT_FALSE(result.exited) << "exit code " << result.code;
        EXPECT_EQ(result.signal, expectedSignal);
        const auto files = filesIn(m_folder);
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files.front();
    }

    test::TempDir m_tmp;
    test::ScopedEnvironment m_environment;
    fs::path m_root;
    fs::path m_folder;
};

TEST_F(CrashHandlerTest, ChildDiesByItsSignalAndLeavesOneCompleteReport) {
    struct Case {
        const char* mode;
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{"segv", SIGSEGV, "SIGSEGV"}, Case{"abort", SIGABRT, "SIGABRT"},
                          Case{"raise", SIGSEGV, "SIGSEGV"}, Case{"thread", SIGSEGV, "SIGSEGV"},
                          Case{"overflow", SIGSEGV, "SIGSEGV"}}) {
        SCOPED_TRACE(c.mode);
        const fs::path file = crashChild(c.mode, c.signal);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(file.extension(), ".crash");

        const auto report = CrashReport::parse(readFile(file));
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->complete);
        EXPECT_EQ(report->signal, c.signal);
        EXPECT_EQ(report->signalName, c.name);
        EXPECT_EQ(report->release, "7.1.0-test");
        EXPECT_EQ(report->environment, "integration");
        EXPECT_EQ(report->userId, 77);
        EXPECT_GT(report->pid, 0);
        EXPECT_GT(report->time, 1'600'000'000);
        EXPECT_GE(report->backtrace.size(), 2u);

        // The last 32 lines: the oldest child lines are gone, the multi-line error stays in the log section.
        ASSERT_EQ(report->logLines.size(), 33u); // 32 messages, one of them on two lines
        EXPECT_NE(report->logLines.front().find("child line 9"), std::string::npos);
        EXPECT_NE(report->logLines[report->logLines.size() - 2].find("last words"), std::string::npos);
        EXPECT_EQ(report->logLines.back(), "second line");
        fs::remove(file);
    }
}

TEST_F(CrashHandlerTest, NextStartSendsTheReportAndRemovesItOnlyOnceAccepted) {
    const fs::path file = crashChild("segv", SIGSEGV);
    ASSERT_FALSE(file.empty());

    {
        testing::LoopbackHttpServer refusing({500});
        const ChildResult result = runChild({m_folder.string(), "start", refusing.url()});
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(refusing.requests().size(), 1u);
        EXPECT_TRUE(fs::exists(file)) << "a refused report must be kept";
    }

    testing::LoopbackHttpServer accepting({200});
    const ChildResult result = runChild({m_folder.string(), "start", accepting.url("/api/7/crash")});
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0);
    const auto requests = accepting.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].hasHeader("POST /api/7/crash HTTP/1.1"));
    EXPECT_TRUE(requests[0].hasHeader("Content-Type: application/json"));
    rapidjson::Document body;
    body.Parse(requests[0].body.c_str());
    ASSERT_FALSE(body.HasParseError());
    EXPECT_STREQ(body["type"].GetString(), "crash");
    EXPECT_EQ(body["signal"].GetInt(), SIGSEGV);
    EXPECT_EQ(body["user_id"].GetInt64(), 77);
    EXPECT_STREQ(body["environment"].GetString(), "integration");
    EXPECT_FALSE(body["backtrace"].Empty());
    EXPECT_FALSE(body["log"].Empty());
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace F2
