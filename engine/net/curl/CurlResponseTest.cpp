#include "engine/net/curl/CurlResponse.h"

#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/http/HttpCache.h"

#include <gtest/gtest.h>

namespace {

using namespace F2::core::http;
using F2::core::http::curl::CurlResponse;

std::shared_ptr<CurlResponse> makeResponse() {
    return std::make_shared<CurlResponse>(Request{Uri("https://h.example/file")});
}

void header(CurlResponse& response, const std::string& line) {
    EXPECT_EQ(response.receiveHeader(line.data(), line.size()), line.size());
}

TEST(CurlResponse, BuffersTheBodyInChunksAndRecyclesThem) {
    auto response = makeResponse();
    std::string body(20000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i % 251);
    int readyRead = 0;
    response->onReadyRead([&](IResponse&) { ++readyRead; });
    ASSERT_EQ(response->receiveBody(body.data(), 12000), 12000u);
    ASSERT_EQ(response->receiveBody(body.data() + 12000, 8000), 8000u);
    EXPECT_EQ(readyRead, 2);
    EXPECT_EQ(response->size(), 20000);

    EXPECT_EQ(response->peek(30000).size(), 20000u);
    EXPECT_EQ(response->size(), 20000);
    const auto first = response->read(10);
    EXPECT_EQ(std::string(first.begin(), first.end()), body.substr(0, 10));
    EXPECT_EQ(response->size(), 19990);
    const auto across = response->read(16384); // runs over the first chunk's end
    EXPECT_EQ(std::string(across.begin(), across.end()), body.substr(10, 16384));
    // The emptied chunk is taken again for new bytes.
    ASSERT_EQ(response->receiveBody(body.data(), 100), 100u);
    const auto rest = response->readAllBytes();
    EXPECT_EQ(std::string(rest.begin(), rest.end()), body.substr(16394) + body.substr(0, 100));
    EXPECT_EQ(response->size(), 0);
    EXPECT_EQ(response->write("x", 1), 0);
    EXPECT_FALSE(response->open("/tmp/x", F2::io::IODevice::ReadOnly));
}

TEST(CurlResponse, HeaderLines) {
    auto response = makeResponse();
    header(*response, "HTTP/1.1 200 OK\r\n");
    header(*response, "Content-Length: 1234\r\n");
    header(*response, "X-Tight:value\r\n");
    header(*response, "X-Empty: \r\n");
    header(*response, "\r\n");
    EXPECT_EQ(response->header("content-length"), "1234");
    EXPECT_EQ(response->header("X-Tight"), "alue");
    EXPECT_FALSE(response->hasHeader("X-Empty"));
    EXPECT_EQ(response->headers().count(), 2u);
}

TEST(CurlResponse, HandlersAfterTheEndRunAtOnce) {
    F2::test::TempDir dir;
    HttpCache cache(dir.path().string() + "/");
    const std::string key = "https://h.example/file";
    ASSERT_TRUE(F2::saveFile(cache.cacheFilePath(key), std::string_view("cached body")));

    auto response = makeResponse();
    int finished = 0;
    const auto onFinished = [&](IResponse&) { ++finished; };
    EXPECT_EQ(response->onFinished(onFinished), 1u);
    EXPECT_EQ(response->onFinished(onFinished), 2u);
    EXPECT_EQ(response->onError([](IResponse&, IResponse::NetworkError) {}), 3u);
    EXPECT_EQ(response->onFinished({}), 0u);
    response->disconnect(2);
    response->answerFromCache(cache, key);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(response->isFinished());
    EXPECT_EQ(response->error(), IResponse::NoError);
    EXPECT_EQ(response->statusCode(), 0);

    int errors = 0;
    int readyRead = 0;
    std::int64_t progressDone = -1, progressTotal = -1;
    EXPECT_EQ(response->onFinished(onFinished), 0u);
    EXPECT_EQ(response->onError([&](IResponse&, IResponse::NetworkError) { ++errors; }), 0u);
    EXPECT_EQ(response->onDownloadProgress([&](IResponse&, std::int64_t done, std::int64_t total) {
        progressDone = done;
        progressTotal = total;
    }),
              0u);
    EXPECT_EQ(response->onReadyRead([&](IResponse&) { ++readyRead; }), 0u);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(readyRead, 1);
    EXPECT_EQ(progressDone, 11);
    EXPECT_EQ(progressTotal, 11);

    const auto body = response->readAllBytes();
    EXPECT_EQ(std::string(body.begin(), body.end()), "cached body");
    response->onReadyRead([&](IResponse&) { ++readyRead; });
    EXPECT_EQ(readyRead, 1); // nothing left unread
}

} // namespace
