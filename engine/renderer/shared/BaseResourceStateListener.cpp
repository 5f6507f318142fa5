#include "engine/renderer/shared/BaseResourceStateListener.h"

#include "engine/renderer/api/IResource.h"

namespace F2::renderer::shared {

BaseResourceStateListener::BaseResourceStateListener(api::IResource* resource)
    : resource(resource) {
    if (resource)
        resource->addListener(this);
}

BaseResourceStateListener::~BaseResourceStateListener() {
    if (resource)
        resource->removeListener(this);
}

} // namespace F2::renderer::shared
