#include "services/wsapi/WSAPIResponse.h"

#include "services/wsapi/WSAPIError.h"

#include <gtest/gtest.h>

namespace {

using namespace F2::services::wsapi;

std::shared_ptr<WSAPIResponse> makeRequest(const std::string& answerName = "a") {
    return std::make_shared<WSAPIResponse>(nullptr, "default", RequestSpec("get-a", answerName, "1.0"),
                                           false);
}

struct Calls {
    std::vector<std::string> seen;
    IWSAPIResponse::MessageCallback record(const std::string& label) {
        return [this, label](const Message& message) {
            seen.push_back(label + " " + std::to_string(message.status()));
        };
    }
};

TEST(WSAPIResponseTest, EndsOnceAndAnswersLateCallbacksByItsOutcome) {
    auto request = makeRequest();
    Calls calls;
    request->onSuccess(calls.record("success"));
    request->onError(calls.record("error"));
    const int dropped = request->onFinished(calls.record("dropped"));
    request->onFinished(calls.record("finished"));
    request->disconnect(dropped);
    EXPECT_EQ(request->answer(), nullptr);

    request->complete(Message("a", 2500));
    request->complete(Message("a", 3000));
    request->cancel();
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"success 2500", "finished 2500"}));
    EXPECT_EQ(request->state(), IWSAPIResponse::Completed);
    ASSERT_NE(request->answer(), nullptr);
    EXPECT_EQ(request->answer()->status(), 2500);

    // Attached after the end: called at once when the outcome fits, and not kept.
    calls.seen.clear();
    EXPECT_EQ(request->onSuccess(calls.record("late success")), 0);
    EXPECT_EQ(request->onError(calls.record("late error")), 0);
    EXPECT_EQ(request->onFinished(calls.record("late finished")), 0);
    EXPECT_EQ(request->onTimedOut([&](std::uint32_t) { calls.seen.push_back("timed out"); }), 0);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"late success 2500", "late finished 2500"}));
}

TEST(WSAPIResponseTest, CancelledRequestEndsWithItsErrorAndNothingElse) {
    auto request = makeRequest("answer");
    Calls calls;
    request->onError(calls.record("error"));
    request->cancel();
    request->complete(Message("answer", 2000));
    EXPECT_EQ(request->onFinished(calls.record("finished")), 0);
    EXPECT_EQ(request->onError(calls.record("late error")), 0);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"error -1", "finished -1"}));
    EXPECT_EQ(request->answer()->name(), "answer");
    EXPECT_EQ(request->state(), IWSAPIResponse::Cancelled);
}

TEST(WSAPIResponseTest, RequestWithoutAnswerNamesFailsWhenSent) {
    auto request = makeRequest("");
    request->markSent();
    ASSERT_NE(request->answer(), nullptr);
    EXPECT_EQ(request->answer()->status(), EmptyResponseNames);
    EXPECT_EQ(request->answer()->name(), "get-a");
}

TEST(WSAPIResponseTest, ErrorKindNames) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {RequestCancelled, "RequestCancelled"},
        {RequestTimedOut, "RequestTimedOut"},
        {SocketDisconnected, "SocketDisconnected"},
        {InvalidCommand, "InvalidCommand"},
        {NoWSAPIService, "-10"},
        {3000, "3000"},
    };
    for (const auto& [kind, text] : cases)
        EXPECT_EQ(errorKindName(kind), text);
}

} // namespace
