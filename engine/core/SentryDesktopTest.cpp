#include "engine/core/SentryDesktop.h"

#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/core/testing/LoopbackHttpServer.h"
#include "engine/io/testing/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace F2 {
namespace {

namespace fs = std::filesystem;

class SentryDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_tmp.path().empty());
        m_root = m_tmp.path();
        m_environment.set("XDG_DATA_HOME", m_root.string());
        m_environment.set("TMPDIR", m_root.string());
        m_environment.unsetProxies();
    }

    void start(SentryDesktop& crash, const std::string& dsn) {
        crash.setDsn(dsn);
        crash.setRelease("7.1.0");
        crash.setEnvironment(std::string(SentryDesktop::kIntegrationEnvironment));
        crash.setDatabasePath(m_root / "crashes");
        ASSERT_TRUE(crash.init());
        ASSERT_TRUE(crash.flush(std::chrono::seconds(15)));
    }

    test::TempDir m_tmp;
    test::ScopedEnvironment m_environment;
    fs::path m_root;
};

TEST_F(SentryDesktopTest, DefaultFolderIsInTheDataFolder) {
    EXPECT_EQ(SentryDesktop::defaultDatabasePath(), m_root / "Zurered" / "crashes" / "");
    SentryDesktop crash;
    EXPECT_EQ(crash.databasePath(), SentryDesktop::defaultDatabasePath());
}

TEST_F(SentryDesktopTest, OnlyErrorEventsAreSent) {
    struct Case {
        const char* document;
        bool sent;
    };
    const Case cases[] = {
        {R"({"message":"updater-error","level":"error"})", true},
        {R"({"message":"download timeout","level":"warning"})", false},
        {R"({"message":"updater-info","level":"info"})", false},
        {R"({"message":"no level"})", false},
        {R"({"level":"ERROR"})", false},
        {R"({"level":"error\u0000x"})", false},
        {R"({"level":4})", false},
        {R"(["level","error"])", false},
        {R"({"level":"error")", false},
        {"", false},
    };
    testing::LoopbackHttpServer server({200});
    SentryDesktop crash;
    start(crash, server.url());

    std::size_t expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(crash.captureEvent(c.document), c.sent);
        expected += c.sent ? 1 : 0;
    }
    ASSERT_TRUE(crash.flush(std::chrono::seconds(15)));
    EXPECT_EQ(server.requests().size(), expected);
}

TEST_F(SentryDesktopTest, EventMembersTravelAsTexts) {
    testing::LoopbackHttpServer server({200});
    SentryDesktop crash;
    start(crash, server.url());
    crash.setUser(123456789012);

    rapidjson::Document document;
    document.Parse(R"({"message":"request","level":"error","release":"289",
        "extra":{"platform_id":140,"is_error":true,"memory_size":15.5,"none":null,"list":[1,"a"],
                 "inner":{"t0":-7}},
        "transaction":"gl-core-update-url"})");
    ASSERT_FALSE(document.HasParseError());
    ASSERT_TRUE(crash.captureEvent(document));
    ASSERT_TRUE(server.waitForRequests(1));

    rapidjson::Document body;
    body.Parse(server.requests()[0].body.c_str());
    ASSERT_FALSE(body.HasParseError());
    EXPECT_STREQ(body["type"].GetString(), "event");
    EXPECT_STREQ(body["release"].GetString(), "7.1.0");
    EXPECT_STREQ(body["environment"].GetString(), "integration");
    EXPECT_EQ(body["user_id"].GetInt64(), 123456789012);
    const auto& event = body["event"];
    EXPECT_STREQ(event["message"].GetString(), "request");
    EXPECT_STREQ(event["release"].GetString(), "289");
    EXPECT_STREQ(event["transaction"].GetString(), "gl-core-update-url");
    const auto& extra = event["extra"];
    EXPECT_STREQ(extra["platform_id"].GetString(), "140");
    EXPECT_STREQ(extra["is_error"].GetString(), "true");
    EXPECT_STREQ(extra["memory_size"].GetString(), "15.5");
    EXPECT_STREQ(extra["none"].GetString(), "null");
    EXPECT_STREQ(extra["list"].GetString(), R"([1,"a"])");
    EXPECT_STREQ(extra["inner"]["t0"].GetString(), "-7");
}

TEST_F(SentryDesktopTest, NothingIsSentBeforeInitOrWithoutEndpoint) {
    testing::LoopbackHttpServer server({200});
    {
        SentryDesktop notStarted;
        notStarted.setDsn(server.url());
        EXPECT_FALSE(notStarted.captureEvent(R"({"level":"error"})"));
        EXPECT_TRUE(notStarted.flush(std::chrono::seconds(5)));
    }
    {
        SentryDesktop noEndpoint;
        start(noEndpoint, "");
        EXPECT_FALSE(noEndpoint.captureEvent(R"({"level":"error"})"));
        EXPECT_TRUE(noEndpoint.flush(std::chrono::seconds(5)));
    }
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace F2
