#include "engine/renderer/text/FontManager.h"

#include "engine/io/MVDataSource.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/renderer/text/MVRasterFont.h"

#include <cmath>

namespace F2 {

FontManager::FontManager(renderer::api::IDevice* device)
    : m_device(device) {}

FontManager::~FontManager() = default;

std::shared_ptr<MVFont> FontManager::getFont(const std::string& name, float lineHeight) {
    const auto found = m_fonts.find(name);
    if (found != m_fonts.end())
        return found->second;
    auto font = std::make_shared<MVFont>(m_device, this, name, lineHeight);
    font->setScale(m_scale);
    // Made through the fallback chain while the font was configured, the name may be taken by now.
    return m_fonts.try_emplace(name, std::move(font)).first->second;
}

std::shared_ptr<MVFont> FontManager::createFont(const std::string& name, std::shared_ptr<MVDataSource> data,
                                                float lineHeight) {
    const auto found = m_fonts.find(name);
    if (found != m_fonts.end())
        return found->second;
    std::shared_ptr<MVFont> font;
    if (data)
        font = std::make_shared<MVFont>(m_device, this, name, std::move(data), lineHeight);
    else
        font = std::make_shared<MVRasterFont>(name, m_device);
    font->setScale(m_scale);
    return m_fonts.try_emplace(name, std::move(font)).first->second;
}

void FontManager::setScale(float renderScale) {
    if (std::fabs(renderScale - m_scale) < 1.1920929e-7f)
        return;
    m_scale = renderScale;
    for (auto& [name, font] : m_fonts)
        font->setScale(renderScale);
}

} // namespace F2
