#include "engine/renderer/shared/FunctionalResourceStateListener.h"

namespace F2::renderer::shared {

std::unique_ptr<FunctionalResourceStateListener>
makeResourceStateListener(api::IResource* resource, FunctionalResourceStateListener::Callback onRestored) {
    auto listener = std::make_unique<FunctionalResourceStateListener>(resource);
    listener->onRestored = std::move(onRestored);
    return listener;
}

} // namespace F2::renderer::shared
