#pragma once

#include "engine/net/http/IResponse.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace F2::testing {

// Records how a response ended: its finished event (with the body read there) or its error events.
class ResponseWaiter {
public:
    struct Outcome {
        bool finished = false;
        int finishedCount = 0;
        int errorCount = 0;
        core::http::IResponse::NetworkError error = core::http::IResponse::NoError;
        int status = 0;
        std::string body;
    };

    explicit ResponseWaiter(const std::shared_ptr<core::http::IResponse>& response)
        : m_state(std::make_shared<State>()) {
        auto state = m_state;
        response->onError([state](core::http::IResponse&, core::http::IResponse::NetworkError error) {
            std::lock_guard lock(state->mutex);
            ++state->outcome.errorCount;
            state->outcome.error = error;
            state->changed.notify_all();
        });
        response->onFinished([state](core::http::IResponse& finished) {
            const auto bytes = finished.readAllBytes();
            std::lock_guard lock(state->mutex);
            ++state->outcome.finishedCount;
            state->outcome.finished = true;
            state->outcome.status = finished.statusCode();
            state->outcome.error = finished.error();
            state->outcome.body.assign(bytes.begin(), bytes.end());
            state->changed.notify_all();
        });
    }

    // Waits for the finished event, or for a cancellation (which has none).
    Outcome wait(std::chrono::seconds limit = std::chrono::seconds(30)) {
        std::unique_lock lock(m_state->mutex);
        m_state->changed.wait_for(lock, limit, [&] {
            return m_state->outcome.finished ||
                   m_state->outcome.error == core::http::IResponse::OperationCancelled;
        });
        return m_state->outcome;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        Outcome outcome;
    };
    std::shared_ptr<State> m_state;
};

} // namespace F2::testing
