#include "engine/core/CrashReportSender.h"

#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/core/testing/LoopbackHttpServer.h"
#include "engine/io/testing/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <set>

namespace F2 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReport =
    "ZURERED CRASH REPORT 1\nsignal: 11 SIGSEGV\nrelease: 7.1.0\nbacktrace:\nframe\n"
    "log:\n> line\nend\n";
constexpr const char* kCutShortReport = "ZURERED CRASH REPORT 1\nsignal: 6 SIGABRT\nbacktrace:\nframe\n";

class CrashReportSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_tmp.path().empty());
        m_folder = m_tmp.path();
        m_environment.set("TMPDIR", m_folder.string());
        m_environment.unsetProxies();
    }

    void write(const std::string& name, const std::string& content, bool stale = false) {
        std::ofstream(m_folder / name, std::ios::binary) << content;
        if (stale)
            fs::last_write_time(m_folder / name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }

    std::set<std::string> remaining() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    test::TempDir m_tmp;
    test::ScopedEnvironment m_environment;
    fs::path m_folder;
};

TEST_F(CrashReportSenderTest, AcceptedReportsAreRemovedRefusedOnesKeptUnreadableOnesDropped) {
    write("a.crash", kReport);
    write("b.crash", kReport);
    write("c.crash", "not a crash report");
    write("d.crash", "");
    write("e.crash.partial", kCutShortReport);       // its process may still be writing
    write("f.crash.partial", kCutShortReport, true); // its process died while writing
    write("notes.txt", "unrelated");

    testing::LoopbackHttpServer server({200, 500, 200});
    CrashReportSender sender;
    sender.setEndpoint(CrashReportSender::parseDsn(server.url()));
    auto pending = sender.sendPending(m_folder);
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const PendingReportsResult result = pending.get();

    EXPECT_EQ(result.sent, 2);
    EXPECT_EQ(result.kept, 1);
    EXPECT_EQ(result.removed, 2);
    EXPECT_EQ(remaining(), (std::set<std::string>{"b.crash", "e.crash.partial", "notes.txt"}));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    rapidjson::Document last;
    last.Parse(requests[2].body.c_str());
    ASSERT_FALSE(last.HasParseError());
    EXPECT_EQ(last["signal"].GetInt(), 6);
    EXPECT_FALSE(last["complete"].GetBool());
}

TEST_F(CrashReportSenderTest, WithoutAnAnswerEveryReportIsKept) {
    write("a.crash", kReport);
    write("b.crash", kReport);
    write("c.crash", "");
    struct Case {
        const char* name;
        CrashReportSender::Endpoint endpoint;
    };
    int closedPort = 0;
    {
        testing::LoopbackHttpServer gone({200});
        closedPort = gone.port();
    }
    const Case cases[] = {
        {"no endpoint", {}},
        {"nobody listening",
         CrashReportSender::parseDsn("http://127.0.0.1:" + std::to_string(closedPort) + "/r")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrashReportSender sender;
        const PendingReportsResult result = sender.sendPendingNow(m_folder, c.endpoint);
        EXPECT_EQ(result.sent, 0);
        EXPECT_EQ(result.kept, 2);
        EXPECT_EQ(remaining(), (std::set<std::string>{"a.crash", "b.crash"}));
    }
}

TEST_F(CrashReportSenderTest, MissingFolderIsNothingToSend) {
    CrashReportSender sender;
    const auto result =
        sender.sendPendingNow(m_folder / "absent", CrashReportSender::parseDsn("http://127.0.0.1:1/"));
    EXPECT_EQ(result.sent + result.kept + result.removed, 0);
}

TEST(CrashReportSenderDsnTest, KeyIsSentAsUserNameAndNeverShown) {
    struct Case {
        const char* dsn;
        const char* url; // empty: not usable
        const char* user;
        const char* shown;
    };
    const Case cases[] = {
        {"https://0123abcd@ingest.example.net/123", "https://ingest.example.net/123", "0123abcd",
         "https://***@ingest.example.net/123"},
        {"https://0123abcd:secret@ingest.example.net/123", "https://ingest.example.net/123", "0123abcd",
         "https://***@ingest.example.net/123"},
        {"http://127.0.0.1:8080/report", "http://127.0.0.1:8080/report", "", "http://127.0.0.1:8080/report"},
        {"", "", "", "(none)"},
        {"ftp://0123abcd@ingest.example.net/123", "", "", "ftp://***@ingest.example.net/123"},
        {"file:///etc/passwd", "", "", "file:///etc/passwd"},
        {"not a url", "", "", "(invalid)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dsn);
        const auto endpoint = CrashReportSender::parseDsn(c.dsn);
        EXPECT_EQ(endpoint.url, c.url);
        EXPECT_EQ(endpoint.user, c.user);
        EXPECT_EQ(CrashReportSender::redactDsn(c.dsn), c.shown);
    }
}

TEST(CrashReportSenderDsnTest, KeyTravelsInTheAuthorizationHeader) {
    testing::LoopbackHttpServer server({200});
    const std::string dsn = "http://0123abcd@127.0.0.1:" + std::to_string(server.port()) + "/123";
    CrashReportSender sender;
    EXPECT_EQ(sender.postNow(CrashReportSender::parseDsn(dsn), "{}"), 200);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].hasHeader("POST /123 HTTP/1.1"));
    EXPECT_TRUE(requests[0].hasHeader("Authorization: Basic MDEyM2FiY2Q6")); // "0123abcd:"
    EXPECT_FALSE(requests[0].hasHeader("0123abcd"));
    EXPECT_EQ(requests[0].body, "{}");
}

} // namespace
} // namespace F2
