#include "engine/ui/html/bench/LitehtmlContainer.h"

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/text/MVFont.h"

#include <cmath>
#include <cstdint>
#include <utf8.h>

namespace F2::html::bench {

namespace {

// Our engine's default tag styles (display, sizes, margins, weights, decorations, lists) written for
// litehtml, with the body's margin removed as our root has none.
constexpr const char* kMasterCss = R"(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, blockquote, pre { display: block; }
head, style, script, title, link, meta { display: none; }
body { margin: 0; }
h1 { font-size: 2em; margin: 0.67em 0 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0 1em 0; font-weight: bold; }
h4 { font-size: 1em; margin: 1.33em 0 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0 2.33em 0; font-weight: bold; }
p { margin: 1em 0 1em 0; }
b, strong { font-weight: bold; }
u { text-decoration: underline; }
s { text-decoration: line-through; }
a { text-decoration: underline; color: #0000EE; cursor: pointer; }
pre { white-space: pre; margin: 1em 0 0 0; }
ul { list-style-type: disc; margin: 1em 0 1em 0; padding-left: 40px; }
ol { list-style-type: decimal; margin: 1em 0 1em 0; padding-left: 40px; }
li { display: list-item; }
blockquote { margin: 1em 40px 1em 40px; }
img, video { display: inline-block; }
sup { vertical-align: top; font-size: 0.75em; }
sub { vertical-align: bottom; font-size: 0.75em; }
)";

constexpr float kNominalFontSize = 64.0f;

} // namespace

LitehtmlContainer::LitehtmlContainer() {
    m_context.load_master_stylesheet(kMasterCss);
}

void LitehtmlContainer::setViewport(int width, int height) {
    m_width = width;
    m_height = height;
}

litehtml::uint_ptr LitehtmlContainer::create_font(const litehtml::tchar_t*, int size, int weight,
                                                  litehtml::font_style, unsigned int,
                                                  litehtml::font_metrics* fm) {
    Font font;
    font.face = MVRenderer::instance()->getFont(weight >= 600 ? "robotobold" : "default", kNominalFontSize);
    font.size = -static_cast<float>(size);
    if (fm && font.face) {
        const std::uint32_t pixels = font.face->pixelSize(font.size);
        const FontMetrics& metrics = font.face->metrics(pixels);
        fm->ascent = static_cast<int>(std::lround(metrics.ascent));
        fm->descent = static_cast<int>(std::lround(-metrics.descent));
        fm->height = static_cast<int>(std::lround(metrics.height));
        fm->x_height = static_cast<int>(std::lround(-font.face->glyph('x', pixels).inkTop));
        fm->draw_spaces = false;
    }
    // Handles are slot numbers plus one; freed slots are used again, so that documents made and dropped in
    // a loop do not grow the table.
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (!m_fonts[i].face) {
            m_fonts[i] = std::move(font);
            return i + 1;
        }
    }
    m_fonts.push_back(std::move(font));
    return m_fonts.size();
}

void LitehtmlContainer::delete_font(litehtml::uint_ptr hFont) {
    if (hFont >= 1 && hFont <= m_fonts.size())
        m_fonts[hFont - 1] = Font{};
}

int LitehtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    if (hFont < 1 || hFont > m_fonts.size() || !m_fonts[hFont - 1].face)
        return 0;
    const Font& font = m_fonts[hFont - 1];
    const std::uint32_t pixels = font.face->pixelSize(font.size);
    float width = 0.0f;
    std::uint32_t previous = 0;
    const char* it = text;
    const char* end = text + std::char_traits<char>::length(text);
    while (it < end) {
        const std::uint32_t codePoint = utf8::unchecked::next(it);
        if (previous)
            width += font.face->kerning(previous, codePoint, font.size);
        width += font.face->glyph(codePoint, pixels).advance;
        previous = codePoint;
    }
    return static_cast<int>(std::lround(width));
}

void LitehtmlContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, m_width, m_height);
}

void LitehtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = m_width;
    media.height = m_height;
    media.device_width = m_width;
    media.device_height = m_height;
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = 96;
}

void LitehtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture = "";
}

} // namespace F2::html::bench
