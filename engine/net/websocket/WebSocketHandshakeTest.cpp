#include "engine/net/websocket/WebSocketHandshake.h"

#include "engine/net/http/Uri.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using F2::websocket::WebSocketHandshake;
using Outcome = WebSocketHandshake::Answer::Outcome;

// The well-known key and accept pair that every WebSocket handshake implementation checks against.
constexpr const char* kKey = "dGhlIHNhbXBsZSBub25jZQ==";
constexpr const char* kAccept = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

TEST(WebSocketHandshakeTest, KeyAndAcceptValue) {
    EXPECT_EQ(WebSocketHandshake::acceptValue(kKey), kAccept);
    const std::string key = WebSocketHandshake::makeKey();
    EXPECT_EQ(key.size(), 24u);
    EXPECT_NE(key, WebSocketHandshake::makeKey());
}

TEST(WebSocketHandshakeTest, RequestNamesPathHostCookiesOfferAndOrigin) {
    const F2::core::http::Uri uri("wss://example.test:8443/echo/websocket?ignored=1");
    EXPECT_EQ(WebSocketHandshake::request(uri, kKey, "platform=9; lang=en%20GB", "Agent/1"),
              "GET /echo/websocket HTTP/1.1\r\n"
              "Host: example.test\r\n"
              "Cookie: platform=9; lang=en%20GB\r\n"
              "Upgrade: WebSocket\r\n"
              "Connection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\n"
              "Sec-WebSocket-Extensions: permessage-deflate\r\n"
              "Origin: wss://example.test\r\n"
              "User-Agent: Agent/1\r\n"
              "\r\n");
    const std::string bare =
        WebSocketHandshake::request(F2::core::http::Uri("ws://example.test"), kKey, "", "A");
    EXPECT_EQ(bare.rfind("GET / HTTP/1.1\r\nHost: example.test\r\nUpgrade", 0), 0u);
}

std::string answer(const std::string& lines) {
    return "HTTP/1.1 101 Switching Protocols\r\n" + lines + "\r\n";
}

const std::string kGood =
    "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + std::string(kAccept) + "\r\n";

TEST(WebSocketHandshakeTest, AnswerIsAcceptedOnlyWithWholeHeaderNamesAndTheExactAcceptValue) {
    struct Case {
        const char* what;
        std::string head;
        bool accepted;
    };
    const std::string lowerAccept = "Sec-WebSocket-Accept: s3pplmbitxaq9kygzzhzrbk+xoo=\r\n";
    const Case cases[] = {
        {"plain answer", answer(kGood), true},
        {"names in any case, values padded",
         answer("upgrade:  WebSocket \r\nCONNECTION:upgrade\r\nsec-websocket-accept: " +
                std::string(kAccept) + "\r\n"),
         true},
        {"Connection as a token list",
         answer("Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
                "Sec-WebSocket-Accept: " +
                std::string(kAccept) + "\r\n"),
         true},
        {"accept value in other letter case",
         answer("Upgrade: websocket\r\nConnection: Upgrade\r\n" + lowerAccept), false},
        {"accept value with more behind it",
         answer("Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + std::string(kAccept) +
                "x\r\n"),
         false},
        {"two accept values", answer(kGood + "Sec-WebSocket-Accept: " + std::string(kAccept) + "\r\n"),
         false},
        {"decoy X-Upgrade",
         answer("X-Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                std::string(kAccept) + "\r\n"),
         false},
        {"decoy Proxy-Connection",
         answer("Upgrade: websocket\r\nProxy-Connection: Upgrade\r\n"
                "Sec-WebSocket-Accept: " +
                std::string(kAccept) + "\r\n"),
         false},
        {"Connection that only contains the word",
         answer("Upgrade: websocket\r\nConnection: upgraded\r\n"
                "Sec-WebSocket-Accept: " +
                std::string(kAccept) + "\r\n"),
         false},
        {"accept value inside another header",
         answer("Upgrade: websocket\r\nConnection: Upgrade\r\n"
                "X-Sec-WebSocket-Accept: " +
                std::string(kAccept) + "\r\n"),
         false},
        {"status 200", "HTTP/1.1 200 OK\r\n" + kGood + "\r\n", false},
        {"status 1010", "HTTP/1.1 1010 x\r\n" + kGood + "\r\n", false},
        {"HTTP/1.0", "HTTP/1.0 101 Switching Protocols\r\n" + kGood + "\r\n", false},
        {"unknown extension", answer(kGood + "Sec-WebSocket-Extensions: x-webkit-deflate-frame\r\n"), false},
    };
    for (const Case& c : cases) {
        const auto result = WebSocketHandshake::check(c.head, kKey, "wss://example.test/socket");
        EXPECT_EQ(result.outcome == Outcome::Accepted, c.accepted) << c.what << ": " << result.reason;
    }
}

TEST(WebSocketHandshakeTest, ExtensionAnswerSetsTheAgreedParameters) {
    struct Case {
        const char* value;
        bool accepted;
        bool deflate;
        int clientBits;
        int serverBits;
        bool clientNoTakeover;
        bool serverNoTakeover;
    };
    const Case cases[] = {
        {"permessage-deflate", true, true, -15, -15, false, false},
        {"permessage-deflate; client_max_window_bits=10", true, true, -10, -15, false, false},
        {"permessage-deflate;client_max_window_bits=10", true, true, -10, -15, false, false},
        {"permessage-deflate; server_max_window_bits=\"9\"; server_no_context_takeover", true, true, -15, -9,
         false, true},
        {"PerMessage-Deflate; client_no_context_takeover", true, true, -15, -15, true, false},
        {"permessage-deflate; client_max_window_bits=16", false, false, 0, 0, false, false},
        {"permessage-deflate; client_max_window_bits", false, false, 0, 0, false, false},
        {"permessage-deflate; server_no_context_takeover; server_no_context_takeover", false, false, 0, 0,
         false, false},
        {"permessage-deflate; mystery", false, false, 0, 0, false, false},
        {"permessage-deflate, permessage-deflate", false, false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        const auto result =
            WebSocketHandshake::check(answer(kGood + "Sec-WebSocket-Extensions: " + c.value + "\r\n"), kKey,
                                      "wss://example.test/socket");
        ASSERT_EQ(result.outcome == Outcome::Accepted, c.accepted) << c.value;
        if (!c.accepted)
            continue;
        EXPECT_EQ(result.deflate.accepted, c.deflate) << c.value;
        EXPECT_EQ(result.deflate.clientWindowBits, c.clientBits) << c.value;
        EXPECT_EQ(result.deflate.serverWindowBits, c.serverBits) << c.value;
        EXPECT_EQ(result.deflate.clientNoContextTakeover, c.clientNoTakeover) << c.value;
        EXPECT_EQ(result.deflate.serverNoContextTakeover, c.serverNoTakeover) << c.value;
    }
    EXPECT_FALSE(
        WebSocketHandshake::check(answer(kGood), kKey, "wss://example.test/socket").deflate.accepted);
}

TEST(WebSocketHandshakeTest, RedirectKeepsTheTargetAsWrittenAndNeverLeavesTls) {
    struct Case {
        std::string from;
        std::string head;
        Outcome outcome;
        std::string location;
    };
    const Case cases[] = {
        {"wss://a.test/x", "HTTP/1.1 302 Found\r\nLocation: wss://B.test/Socket?Token=AbC\r\n\r\n",
         Outcome::Redirect, "wss://B.test/Socket?Token=AbC"},
        {"ws://a.test/x", "HTTP/1.1 301 Moved\r\nlocation:  wss://b.test/up \r\n\r\n", Outcome::Redirect,
         "wss://b.test/up"},
        {"https://a.test/x", "HTTP/1.1 307 Again\r\nLocation: https://b.test/x\r\n\r\n", Outcome::Redirect,
         "https://b.test/x"},
        {"wss://a.test/x", "HTTP/1.1 302 Found\r\nLocation: ws://b.test/x\r\n\r\n", Outcome::Refused, ""},
        {"wss://a.test/x", "HTTP/1.1 302 Found\r\nLocation: HTTP://b.test/x\r\n\r\n", Outcome::Refused, ""},
        {"https://a.test/x", "HTTP/1.1 302 Found\r\nLocation: ws://b.test/x\r\n\r\n", Outcome::Refused, ""},
        {"wss://a.test/x", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\n\r\n", Outcome::Refused, ""},
        {"wss://a.test/x", "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\n\r\n", Outcome::Refused,
         ""},
        {"wss://a.test/x", "HTTP/1.1 302 Found\r\nX-Location: wss://b.test/x\r\n\r\n", Outcome::Refused, ""},
        {"wss://a.test/x", "HTTP/1.1 200 OK\r\nLocation: wss://b.test/x\r\n\r\n", Outcome::Refused, ""},
    };
    for (const Case& c : cases) {
        const auto result = WebSocketHandshake::check(c.head, kKey, c.from);
        EXPECT_EQ(result.outcome, c.outcome) << c.head;
        EXPECT_EQ(result.location, c.location) << c.head;
    }
}

} // namespace
