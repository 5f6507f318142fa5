#include "engine/net/local/AffiliateAnswer.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/local/HttpListener.h"

#include <future>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using core::http::Request;
using core::http::Uri;
using Value = std::pair<std::string, std::string>;

// The updates endpoint's affiliate answer, served on loopback by the listener.
class AffiliateEndpoint {
public:
    explicit AffiliateEndpoint(std::string body)
        : m_body(std::move(body)) {
        m_listener.addGetHandler("/api/v1/affiliate/fileName", [this](io::HttpListener::Context& context) {
            m_name = context.queryParam("name");
            context.responseBody.assign(m_body.begin(), m_body.end());
        });
        m_listener.listen("127.0.0.1", 0, 5);
        m_serving = std::async(std::launch::async, [this] { m_listener.processRequest(10000); });
    }
    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(m_listener.port()) +
               "/api/v1/affiliate/fileName?name=" + name;
    }
    std::string name() {
        m_serving.wait();
        return m_name;
    }

private:
    std::string m_body;
    std::string m_name;
    io::HttpListener m_listener;
    std::future<void> m_serving;
};

struct Recorded {
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<AnalyticEventRecord> events;
};

class AffiliateAnswerTest : public ::testing::Test {
protected:
    AffiliateAnswerTest() {
        m_environment.unsetProxies();
        core::http::curl::CurlRequestManager::Options options;
        options.cookieJar = std::make_shared<core::http::CookieJar>();
        options.httpCache = std::make_shared<core::http::HttpCache>(m_tmp.path().string() + "/");
        m_manager = std::make_unique<core::http::curl::CurlRequestManager>(options);
    }

    Recorded answer(const std::string& url) {
        Recorded recorded;
        InstallerDataSink sink;
        sink.osVersionName = "Unknown";
        sink.setLocalValue = [&](const std::string& key, const std::string& value) {
            recorded.values.emplace_back(key, value);
        };
        sink.sendEvent = [&](const AnalyticEventRecord& event) { recorded.events.push_back(event); };
        auto response = m_manager->get(Request{Uri(url)});
        std::promise<void> done;
        response->onFinished([&](core::http::IResponse& finished) {
            onAffiliateAnswer(finished, sink);
            done.set_value();
        });
        done.get_future().wait_for(std::chrono::seconds(30));
        return recorded;
    }

    // Declared first, so that it outlives the request manager's workers.
    test::LogCapture m_log;
    test::ScopedEnvironment m_environment;
    test::TempDir m_tmp;
    std::unique_ptr<core::http::curl::CurlRequestManager> m_manager;
};

TEST_F(AffiliateAnswerTest, ASuccessfulAnswerIsStoredAndReported) {
    AffiliateEndpoint endpoint(R"({"status":"success","url_query":"aff=7&utm=mail"})");
    const Recorded recorded = answer(endpoint.url("ZureredSetup-aff7.exe"));
    EXPECT_EQ(endpoint.name(), "ZureredSetup-aff7.exe");
    ASSERT_EQ(recorded.values.size(), 1u);
    EXPECT_EQ(recorded.values[0], Value("installerData", "aff=7&utm=mail"));
    ASSERT_EQ(recorded.events.size(), 1u);
    const AnalyticEventRecord& event = recorded.events[0];
    EXPECT_EQ(event.kind, 11);
    EXPECT_EQ(event.name, "register_aff_data_saved");
    EXPECT_TRUE(event.flag);
    EXPECT_EQ(event.properties,
              (std::vector<Value>{{"os_version", "Unknown"}, {"installer_data", "aff=7&utm=mail"}}));
}

TEST_F(AffiliateAnswerTest, OtherAnswersStoreNothingAndFailuresStoreAnEmptyValue) {
    for (const char* body : {R"({"status":"error","url_query":"x"})", "not json"}) {
        AffiliateEndpoint endpoint(body);
        const Recorded recorded = answer(endpoint.url("setup.exe"));
        EXPECT_TRUE(recorded.values.empty()) << body;
        EXPECT_TRUE(recorded.events.empty()) << body;
    }
    std::uint16_t closedPort = 0;
    {
        io::HttpListener gone;
        gone.listen("127.0.0.1", 0, 1);
        closedPort = gone.port();
    }
    m_log.clear();
    const Recorded failed = answer("http://127.0.0.1:" + std::to_string(closedPort) +
                                   "/api/v1/affiliate/fileName?name=setup.exe");
    ASSERT_EQ(failed.values.size(), 1u);
    EXPECT_EQ(failed.values[0], Value("installerData", ""));
    EXPECT_TRUE(failed.events.empty());
    EXPECT_TRUE(m_log.hasError("Get affiliate file name error."));
}

} // namespace
} // namespace F2
