#include "services/commands/MVMessageData.h"

#include "engine/base/MVMessageQueueImpl.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using F2::MVMessageData;

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The fields that differ between the three factories, in table order.
struct Expected {
    std::string name, recipient, destination, format, data, responseName;
    std::int32_t responseTime;
    std::uint32_t responseCode;
    std::size_t argumentCount;
    bool payload;
};

void expectRecord(const MVMessageData& record, const Expected& expected) {
    EXPECT_EQ(record.name, expected.name);
    EXPECT_EQ(record.environment, "");
    EXPECT_EQ(record.sender, "me");
    EXPECT_EQ(record.recipient, expected.recipient);
    EXPECT_EQ(record.from, "local");
    EXPECT_EQ(record.destination, expected.destination);
    EXPECT_NEAR(record.creationTime, nowSeconds(), 2);
    EXPECT_EQ(record.responseTime, expected.responseTime);
    EXPECT_EQ(record.format, expected.format);
    EXPECT_EQ(record.data, expected.data);
    EXPECT_EQ(record.responseName, expected.responseName);
    EXPECT_EQ(record.responseCode, expected.responseCode);
    EXPECT_EQ(record.arguments.size(), expected.argumentCount);
    EXPECT_EQ(record.payload != nullptr, expected.payload);
}

TEST(MVMessageDataTest, TheThreeFactories) {
    const MVMessageData::Arguments headers{{"Accept", "json"}};
    auto http = F2::makeHttpMessage("api/manager/get", "", "https://example.test/", headers);
    expectRecord(*http, {"api/manager/get", "https://example.test/api/manager/get", "https://example.test/",
                         "POST", "", "", 0, 0, 1, false});
    EXPECT_EQ(http->arguments, headers);

    auto noBase = F2::makeHttpMessage("api/x", "a=1", "", {});
    EXPECT_EQ(noBase->recipient, "api/x");
    EXPECT_EQ(noBase->destination, "");

    auto server = F2::makeServerMessage("authenticate", R"({"ssid":"s"})", "authenticated", 0);
    expectRecord(*server, {"authenticate", "server", "socket server", "json/SockJS", R"({"ssid":"s"})",
                           "authenticated", 0, 0, 0, false});

    auto payload = std::make_shared<int>(7);
    auto cache = F2::makeCacheMessage("42", "SOCKET profile", R"({"id":1})", 2000, {{"a", "b"}}, payload);
    expectRecord(
        *cache, {"SOCKET profile", "cache", "local cache", "urlencode", R"({"id":1})", "", 0, 2000, 1, true});
    EXPECT_EQ(cache->id, "42");
    EXPECT_EQ(cache->payload.get(), payload.get());
    EXPECT_EQ(F2::makeCacheMessage("1", "n", "", 0, {}, nullptr)->payload, nullptr);
}

TEST(MVMessageDataTest, IdsAreSecondsAndASmallRandomNumber) {
    const std::string id = F2::makeMessageId();
    const std::size_t underscore = id.find('_');
    ASSERT_NE(underscore, std::string::npos);
    EXPECT_NEAR(std::stoll(id.substr(0, underscore)), nowSeconds(), 2);
    const long random = std::stol(id.substr(underscore + 1));
    EXPECT_GE(random, 0);
    EXPECT_LE(random, 32767);
}

TEST(MVMessageDataTest, TextMapCarriesEveryFieldButArgumentsAndPayload) {
    MVMessageData record;
    record.id = "1_2";
    record.name = "api/profile/settings";
    record.creationTime = 1700000000;
    record.responseTime = -5;
    record.responseCode = 42;
    record.format = "POST";
    record.data = "tz=UTC";
    record.arguments = {{"h1", "v1"}, {"h2", "v2"}};
    record.payload = std::make_shared<int>(1);

    MVMessageData::TextMap map = record.toTextMap();
    EXPECT_EQ(map.at("creationTime"), "1700000000");
    EXPECT_EQ(map.at("responseTime"), "-5");
    EXPECT_EQ(map.at("arguments"), "");
    const MVMessageData back(map);
    EXPECT_EQ(back.toTextMap(), map);
    EXPECT_TRUE(back.arguments.empty());
    EXPECT_EQ(back.payload, nullptr);

    const MVMessageData sparse(MVMessageData::TextMap{{"responseCode", " 12ab"}, {"responseTime", "x"}});
    EXPECT_EQ(sparse.responseCode, 12u);
    EXPECT_EQ(sparse.responseTime, 0);
    EXPECT_EQ(sparse.data, "");
}

TEST(MVMessageDataTest, WithFormatCopiesEverythingButThePayload) {
    MVMessageData::Arguments headers{{"h1", "v1"}, {"h2", "v2"}};
    auto post = F2::makeCacheMessage("7_1", "api/x", "a=1", 2000, headers, std::make_shared<int>(3));
    auto get = post->withFormat("GET");
    EXPECT_EQ(get->format, "GET");
    EXPECT_EQ(post->format, "urlencode");
    auto fields = get->toTextMap();
    fields.erase("format");
    auto original = post->toTextMap();
    original.erase("format");
    EXPECT_EQ(fields, original);
    EXPECT_EQ(get->arguments, headers);
    EXPECT_EQ(get->payload, nullptr);
}

// Records reach the handler bound to their name through the bus.
TEST(MVMessageDataTest, BusDataHandlersAreFoundByName) {
    F2::MVMessageQueueImpl bus("incoming");
    std::string seen;
    bus.setDataHandler("ANSWER api/manager/get",
                       [&](const std::shared_ptr<const MVMessageData>& record) { seen = record->data; });
    bus.post<F2::EventMVMessage>(
        F2::makeCacheMessage("1", "ANSWER api/manager/get", "body", 2000, {}, nullptr));
    bus.post<F2::EventMVMessage>(F2::makeCacheMessage("2", "ANSWER other", "other", 2000, {}, nullptr));
    EXPECT_EQ(seen, "body");
}

} // namespace
