#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace F2 {
class MVFont;
}

namespace F2::html {

struct FontSizeUnit {
    enum : std::int32_t { Px = 0, Percent = 1, Em = 2, Inherit = 3 };
};
struct FontWeight {
    enum : std::int32_t { Normal = 0, Bold = 1, Lighter = 2, Inherit = 3 };
};
struct TextDecoration {
    enum : std::int32_t { None = 0, Underline = 1, Overline = 2, LineThrough = 3, Inherit = 4 };
};

// The font of a style: size, weight and decoration, each declared and resolved. Sizes are negative pixel
// counts (-14 is 14 pixels); percentages and em keep the sign of their parent.
class FontSettings {
public:
    // Resolved sizes stay within this many pixels: a hostile "font-size" must not ask the font for glyphs of
    // a million pixels.
    static constexpr float kMaxPixels = 500.0f;

    // "%", "em", "inherit"; any other unit, px and none included, is pixels: minus the larger of 1 and the
    // number when it is above 0, else the number as read.
    void parseSize(std::string_view text);
    // Keywords of the font-weight table; others change nothing.
    void parseWeight(std::string_view text);
    // Keywords of the text-decoration table; others change nothing.
    void parseDecoration(std::string_view text);

    // The document root's values: size and declared size `size`, the unit `unit`; the weight.
    void setInitialSize(float size, std::int32_t unit);
    void setInitialWeight(std::int32_t weight);

    // Resolution against the parent's resolved values, during layout.
    void resolveSize(float parentSize);
    void resolveWeight(std::int32_t parentWeight);
    void resolveDecoration(std::int32_t parentDecoration);

    // "default", "robotobold" or "robotothin" by the resolved weight.
    std::string fontName() const;
    // The font of fontName at the nominal size 64, from the renderer's font manager; may be empty.
    std::shared_ptr<MVFont> font() const;
    // The font's line height at the resolved size; 0 without a font.
    float lineHeight() const;
    // The font's pixel size of the resolved size; 0 without a font.
    float pixelSize() const;

    float size() const { return m_size; }
    float declaredSize() const { return m_declaredSize; }
    std::int32_t sizeUnit() const { return m_sizeUnit; }
    std::int32_t weight() const { return m_weight; }
    std::int32_t declaredWeight() const { return m_declaredWeight; }
    std::int32_t decoration() const { return m_decoration; }
    std::int32_t declaredDecoration() const { return m_declaredDecoration; }

private:
    float m_size = 0.0f;
    float m_declaredSize = 0.0f;
    std::int32_t m_sizeUnit = FontSizeUnit::Inherit;
    std::int32_t m_weight = FontWeight::Normal;
    std::int32_t m_declaredWeight = FontWeight::Inherit;
    std::int32_t m_decoration = TextDecoration::None;
    std::int32_t m_declaredDecoration = TextDecoration::Inherit;
};

} // namespace F2::html
