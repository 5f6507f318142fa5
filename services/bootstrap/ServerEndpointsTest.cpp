#include "services/bootstrap/ServerEndpoints.h"

#include "engine/base/ProcessValues.h"
#include "engine/net/http/UrlPlaceholders.h"

#include <gtest/gtest.h>

namespace {

using F2::ServerEndpoints;

class ServerEndpointsTest : public ::testing::Test {
protected:
    ServerEndpointsTest() {
        ServerEndpoints::reset();
        F2::setApiScheme("https:");
        F2::setApiHost("api.example.test");
        F2::setTargetWebSocketUrl("");
        m_changes = ServerEndpoints::endpointsChanged().connect([this] { ++changes; });
    }
    ~ServerEndpointsTest() override {
        ServerEndpoints::reset();
        F2::setApiHost("");
        F2::setTargetWebSocketUrl("");
    }

    int changes = 0;

private:
    F2::connection m_changes;
};

TEST_F(ServerEndpointsTest, TheAuthorisationAddressFollowsTheTargetHostUntilTheConfigurationNamesOne) {
    F2::setApiHost("127.0.0.1:8443");
    EXPECT_EQ(ServerEndpoints::apiBaseUrl(), "https://127.0.0.1:8443");
    EXPECT_EQ(ServerEndpoints::authUrl(), "https://127.0.0.1:8443/");

    ServerEndpoints::setAuthUrl("https://auth.example.test");
    EXPECT_EQ(ServerEndpoints::authUrl(), "https://auth.example.test/");
    ServerEndpoints::setAuthUrl("https://auth.example.test/base/");
    EXPECT_EQ(ServerEndpoints::authUrl(), "https://auth.example.test/base/");

    ServerEndpoints::setConfigurationApplied(true);
    EXPECT_TRUE(ServerEndpoints::isApiConfigurationApplied());
    ServerEndpoints::setConfigurationApplied(false);
    EXPECT_FALSE(ServerEndpoints::isApiConfigurationApplied());

    ServerEndpoints::setAuthUrl("");
    F2::setApiScheme("http:");
    EXPECT_EQ(ServerEndpoints::authUrl(), "http://127.0.0.1:8443/");
    // The hosts nobody named follow the API host.
    EXPECT_EQ(ServerEndpoints::authorizeHost(), "127.0.0.1:8443");
    EXPECT_EQ(ServerEndpoints::webSocketUrl(), "wss://127.0.0.1:8443:443/echo/websocket");
}

TEST_F(ServerEndpointsTest, AnswersThatAreNoConfigurationChangeNothing) {
    for (const char* text : {"", "not json", R"({"isSuccessful":true})", "[1,2]"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ServerEndpoints::applyApiConfiguration(text));
        EXPECT_EQ(ServerEndpoints::apiHost(), "api.example.test");
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(ServerEndpointsTest, TheApiBlockChangesTheHostAndSchemeAndAnnouncesOnlyARealChange) {
    EXPECT_TRUE(
        ServerEndpoints::applyApiConfiguration(R"({"result":{"billing_api":"https://billing.test"}})"));
    EXPECT_EQ(ServerEndpoints::values().billingApiUrl, "https://billing.test");
    EXPECT_EQ(ServerEndpoints::apiHost(), "api.example.test");
    EXPECT_EQ(changes, 0);

    const std::string port = R"({"result":{"trading_cluster_api":{"host":"h.test","port":8443}}})";
    EXPECT_TRUE(ServerEndpoints::applyApiConfiguration(port));
    EXPECT_EQ(ServerEndpoints::apiHost(), "h.test:8443");
    EXPECT_EQ(ServerEndpoints::translationsHost(), "h.test:8443");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ServerEndpoints::applyApiConfiguration(port));
    EXPECT_EQ(changes, 1);

    EXPECT_TRUE(ServerEndpoints::applyApiConfiguration(
        R"({"result":{"trading_cluster_api":{"host":"h.test","port":8443,"protocol":"http"}}})"));
    EXPECT_EQ(ServerEndpoints::apiScheme(), "http:");
    EXPECT_EQ(changes, 2);
}

TEST_F(ServerEndpointsTest, TheWebSocketBlockNeedsAllThreeMembersAndYieldsToTheStartUpAddress) {
    EXPECT_TRUE(ServerEndpoints::applyApiConfiguration(
        R"({"result":{"trading_cluster_websocket":{"host":"ws.test","port":443}}})"));
    EXPECT_EQ(ServerEndpoints::values().wsHost, "api.example.test");

    EXPECT_TRUE(ServerEndpoints::applyApiConfiguration(
        R"({"result":{"trading_cluster_websocket":{"host":"ws.test","port":8080,"protocol":"ws"},"gl_notification_api":""}})"));
    EXPECT_EQ(ServerEndpoints::webSocketUrl(), "ws://ws.test:8080/echo/websocket");
    EXPECT_EQ(ServerEndpoints::values().notificationApiUrl, "");

    F2::setTargetWebSocketUrl("wss://target.test/echo/websocket");
    EXPECT_TRUE(ServerEndpoints::applyApiConfiguration(
        R"({"result":{"trading_cluster_websocket":{"host":"other.test","port":1,"protocol":"wss"},"gl_notification_api":"https://n.test"}})"));
    EXPECT_EQ(ServerEndpoints::values().wsHost, "ws.test");
    EXPECT_EQ(ServerEndpoints::values().notificationApiUrl, "");
    EXPECT_EQ(ServerEndpoints::webSocketUrl(), "wss://target.test/echo/websocket");
}

TEST_F(ServerEndpointsTest, AuthorisationAddressAndPlaceholders) {
    EXPECT_TRUE(ServerEndpoints::applyApiConfiguration(
        R"({"result":{"auth_api":"https://auth.test/","resources_endpoint":"https://files.test"}})"));
    EXPECT_EQ(ServerEndpoints::authUrl(), "https://auth.test//");
    EXPECT_EQ(F2::core::http::urlPlaceholder("[resources_endpoint]"), "https://files.test");
    // Without "auth_api" the address is forgotten, and the API host stands in.
    EXPECT_TRUE(ServerEndpoints::applyApiConfiguration(R"({"result":{}})"));
    EXPECT_EQ(ServerEndpoints::authUrl(), "https://api.example.test/");
}

} // namespace
