#pragma once

#include "engine/renderer/shared/BaseResourceStateListener.h"

#include <functional>
#include <memory>

namespace F2::renderer::shared {

class FunctionalResourceStateListener : public BaseResourceStateListener {
public:
    using Callback = std::function<void(api::IResource*)>;

    explicit FunctionalResourceStateListener(api::IResource* resource)
        : BaseResourceStateListener(resource) {}

    void onResourceLost(api::IResource* resource) override {
        if (onLost)
            onLost(resource);
    }
    void onResourceRestored(api::IResource* resource) override {
        if (onRestored)
            onRestored(resource);
    }

    Callback onLost;
    Callback onRestored;
};

// A listener registered on the resource that calls onRestored after each restoration; destroy it before the
// resource.
std::unique_ptr<FunctionalResourceStateListener>
makeResourceStateListener(api::IResource* resource, FunctionalResourceStateListener::Callback onRestored);

} // namespace F2::renderer::shared
