#pragma once

namespace F2 {

// Asks the platform for the feature list over HTTPS: "api/v2/features?category=platform-4", with
// "&identity=" and the identity when one is known (the API host's "identity" cookie, else the stored
// features identity). The answer text reaches the feature service as EventHTTPFeaturesReceived on the
// bus. A failure is logged; when the platform refused a request that carried an identity, the stored
// identity is emptied and the list asked for again without one, after a delay that doubles with each
// refusal in a row, three times at most. Any thread; nothing happens without a request manager.
void requestFeatures();
// Posts the last list the platform answered again, as EventHTTPFeaturesReceived, so that the flags fall
// back to it (after a logout); nothing before a list came.
void repostCachedFeatures();


} // namespace F2
