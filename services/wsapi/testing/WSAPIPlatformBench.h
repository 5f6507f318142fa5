#pragma once

#include "engine/base/ProcessValues.h"
#include "engine/net/http/Uri.h"
#include "engine/net/testing/DemoPlatform.h"
#include "engine/text/Timer.h"
#include "services/wsapi/Envelope.h"
#include "services/wsapi/WireClock.h"
#include "services/wsapi/testing/WSAPIClientCore.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <vector>

namespace F2::services::wsapi::testing {

// The demo platform and an application core whose registry holds the message queue service and the real
// websocket API client. Frames run when the test asks, and the timers' clock moves only when the test
// moves it: time-outs and back-offs are driven, never waited for.
class WSAPIPlatformBench : public WSAPIClientCore {
public:
    WSAPIPlatformBench() {
        setCaFilePath(platform.caFile());
        s_ticks = Timer::nowTicks() / 10000 * 10000;
        Timer::setClock(&ticks);
        // Pushes of the time come when a test wants them.
        api(R"({"time_sync":"silent"})");
    }
    ~WSAPIPlatformBench() {
        stop();
        Timer::setClock(nullptr);
        setCaFilePath("");
    }

    // Runs frames until `done` holds; false once `limit` of real time has passed (the network's time).
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        core.processFrame();
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (auto task = bus()->incoming().waitPopFor(std::chrono::milliseconds(10)))
                (*task)();
            core.processFrame();
        }
        return true;
    }
    // Moves the timers' clock on and runs a frame.
    void advance(std::int64_t ms) {
        s_ticks += ms * 10000;
        core.processFrame();
    }

    // Connects and waits for the platform's "front", so that the connection's own bus events are through;
    // then asks for the "result" acknowledgements with "setOptions", as the program does after its login.
    bool connect(const std::string& channel = "default") {
        bool front = false;
        auto handler =
            bus()->subscribe<WSAPIEventReceived>([&](const std::string& from, const Message& message) {
                front = front || (from == channel && message.name() == "front");
            });
        client->connect(channel, core::http::Uri(platform.wsApiUrl()), 0);
        if (!runUntil([&] { return front; }))
            return false;
        const ByteArray options = writeEnvelope({"setOptions", nextRequestId(), steadyNowMs()},
                                                json::JsonValue{{"sendResults", true}});
        return client->sendText(reinterpret_cast<const char*>(options.data()), options.size(), channel);
    }
    // The websocket API settings of the platform (POST /_demo/wsapi).
    std::string api(const std::string& json) { return platform.control("POST", "/_demo/wsapi", json); }
    void answer(const std::string& request, const std::string& answerName, const std::string& msgJson,
                int status = 2000) {
        platform.control("POST", "/_demo/wsapi/answer",
                         R"({"request":")" + request + R"(","answer":")" + answerName + R"(","msg":)" +
                             msgJson + R"(,"status":)" + std::to_string(status) + "}");
    }
    // Pushes an event (POST /_demo/wsapi/push); the number of sockets it went to, -1 when the platform
    // does not say.
    int push(const std::string& json) {
        rapidjson::Document answer;
        answer.Parse(platform.control("POST", "/_demo/wsapi/push", json).c_str());
        return answer.IsObject() && answer.HasMember("sockets") && answer["sockets"].IsInt()
                   ? answer["sockets"].GetInt()
                   : -1;
    }
    // Sends `text` as it is, as one text frame, to every open socket (POST /_demo/ws/push). The control
    // port takes bodies up to 1 MiB.
    std::string pushFrame(const std::string& text) {
        rapidjson::StringBuffer body;
        rapidjson::Writer<rapidjson::StringBuffer> writer(body);
        writer.StartObject();
        writer.Key("text");
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        writer.EndObject();
        return platform.control("POST", "/_demo/ws/push", body.GetString());
    }

    // The texts the platform received on its websocket API, in order.
    std::vector<std::string> received() {
        std::vector<std::string> texts;
        for (const auto& frame : platform.frames()) {
            if (frame.direction == "in" && frame.type == "text")
                texts.push_back(frame.data);
        }
        return texts;
    }
    // Those whose "name" (or, for requests and subscriptions, the name inside "msg") is `name`.
    std::vector<std::string> received(const std::string& name) {
        std::vector<std::string> matching;
        for (const std::string& text : received()) {
            rapidjson::Document document;
            document.Parse(text.c_str());
            if (!document.IsObject() || !document.HasMember("name"))
                continue;
            std::string found = document["name"].GetString();
            if (document.HasMember("msg") && document["msg"].IsObject() && document["msg"].HasMember("name"))
                found = document["msg"]["name"].GetString();
            if (found == name)
                matching.push_back(text);
        }
        return matching;
    }
    // The subscriptions the platform holds for its open sockets: their names, in order.
    std::vector<std::string> platformSubscriptions() {
        std::vector<std::string> names;
        rapidjson::Document document;
        document.Parse(platform.control("GET", "/_demo/wsapi/subscriptions").c_str());
        if (document.IsObject() && document.HasMember("subscriptions")) {
            for (const auto& entry : document["subscriptions"].GetArray())
                names.emplace_back(entry["name"].GetString());
        }
        return names;
    }

    F2::testing::DemoPlatform platform;

private:
    static std::int64_t ticks() { return s_ticks.load(); }
    static inline std::atomic<std::int64_t> s_ticks{0};
};

} // namespace F2::services::wsapi::testing
