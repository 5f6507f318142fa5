#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace F2 {

class MVDataSource;
class MVFont;

namespace renderer::api {
class IDevice;
}

// Creates every font of the program and keeps it for the program's life, one per name, and hands the render
// scale to all of them. The renderer front object owns the one instance; the canvas draws text through it.
// Main thread only.
class FontManager {
public:
    explicit FontManager(renderer::api::IDevice* device = nullptr);
    virtual ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // The font of that name, made on first use (from the pack's "<name>.ttf" and its configuration, which
    // normally replaces the default line height). A name without data gives a font without face.
    virtual std::shared_ptr<MVFont> getFont(const std::string& name, float lineHeight);
    // The font of that name, or one made from the data (a bitmap font when there is none); fallback fonts are
    // made this way.
    std::shared_ptr<MVFont> createFont(const std::string& name, std::shared_ptr<MVDataSource> data,
                                       float lineHeight);
    // Physical pixels per layout pixel; a change makes every font drop its glyphs.
    void setScale(float renderScale);
    float scale() const { return m_scale; }
    std::size_t fontCount() const { return m_fonts.size(); }

private:
    renderer::api::IDevice* m_device;
    float m_scale = 1.0f;
    std::unordered_map<std::string, std::shared_ptr<MVFont>> m_fonts;
};

} // namespace F2
