#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace F2 {

// Sign-in through a social provider: the platform's sign-in page opens in the system browser, and its
// redirect comes back to a listener on the loopback address. Each attempt listens on a fresh port under a
// fresh random path, so no other local process can hand it an outcome. Process-wide; main thread, except
// the callback, which runs on the listener's thread.
class SocialLoginService {
public:
    // Provider numbers.
    static constexpr std::int32_t kFacebook = 0;
    static constexpr std::int32_t kGoogle = 1;
    static constexpr std::int32_t kLine = 2;
    static constexpr int kPollMs = 100;
    // Random bytes of an attempt's path, written as hexadecimal digits.
    static constexpr std::size_t kPathBytes = 16;

    enum class State : std::int32_t {
        ListenerFailed = 0,
        Failed = 1,
        VerificationRequired = 2,
        TokenReady = 3
    };
    using Callback = std::function<void(State, const std::string&)>;
    using Browser = std::function<void(const std::string&)>;

    // Stops an attempt under way (its callback is not called), then starts a new one. The callback is
    // called at most once, on the listener's thread.
    static void start(std::int32_t provider, Callback callback);
    // Stops and joins the attempt under way, without calling its callback; nothing when there is none.
    static void stop();
    // The token of the last redirect, which is left empty.
    static std::string takeToken();
    static bool isAvailable(std::int32_t provider);
    // The provider's application identifier; "" for an unknown provider.
    static std::string applicationId(std::int32_t provider);
    // The localisation key of a refusal code.
    static std::string errorKey(const std::string& code);

    // The deployment's application identifiers ("" makes a provider unavailable).
    static void setApplicationId(std::int32_t provider, std::string id);
    // What opens the sign-in page; by default the platform's browser. Tests drive the redirect themselves.
    static void setBrowser(Browser browser);
    // The redirect address of the attempt under way; "" when none listens.
    static std::string redirectAddressForTesting();

    // One sign-in under way: its listener thread and what the thread reads.
    struct Attempt;

private:
    static void run(Attempt& attempt);
};

} // namespace F2
