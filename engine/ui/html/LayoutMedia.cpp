#include "engine/ui/html/Layout.h"
#include "engine/ui/html/TagMedia.h"

namespace F2::html {

void Layout::tickMedia(float seconds) {
    for (const auto& media : m_media)
        media->updatePlaceholder(seconds);
}

} // namespace F2::html
