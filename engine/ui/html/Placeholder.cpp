#include "engine/ui/html/Placeholder.h"

#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/images/AtlasManager.h"

namespace F2::html {

Placeholder::Placeholder()
    : m_background(std::make_shared<F2::Color>(F2::Color{0, 0, 0, 0}))
    , m_imageTint(std::make_shared<F2::Color>(F2::Color{255, 255, 255, 255}))
    , m_spinnerColor(std::make_shared<F2::Color>(F2::Color{255, 255, 255, 255})) {}

void Placeholder::setImage(const std::string& name) {
    m_image = nullptr;
    if (name.empty())
        return;
    renderer::AtlasManager* atlases = MVRenderer::instance()->atlasManager();
    if (atlases && atlases->hasImage(name)) {
        m_image = atlases->getImage(name);
        return;
    }
    getLogger().error("No image with name: {}", name);
}

} // namespace F2::html
