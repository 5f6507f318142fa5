#pragma once

#include "engine/renderer/api/IResourceStateListener.h"

namespace F2::renderer::shared {

// Registers itself with the resource for its lifetime; must end before the resource does.
class BaseResourceStateListener : public api::IResourceStateListener {
public:
    explicit BaseResourceStateListener(api::IResource* resource);
    ~BaseResourceStateListener() override;
    BaseResourceStateListener(const BaseResourceStateListener&) = delete;
    BaseResourceStateListener& operator=(const BaseResourceStateListener&) = delete;

    void onResourceLost(api::IResource* resource) override {}
    void onResourceRestored(api::IResource* resource) override {}

    api::IResource* resource;
};

} // namespace F2::renderer::shared
