#pragma once

#include <litehtml/litehtml.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
class MVFont;
}

namespace F2::html::bench {

// The peer engine's side of the benchmark: a litehtml container that measures text with the faces our
// documents use (the renderer's "default" and "robotobold" fonts through MVFont, advances and kerning at
// the same pixel sizes) and draws nothing, so that both engines lay out the same words with the same widths.
// The master style sheet gives the tags our engine's default styles.
class LitehtmlContainer final : public litehtml::document_container {
public:
    LitehtmlContainer();

    // The context with the master style sheet, shared by the documents of one container.
    litehtml::context& context() { return m_context; }
    // The viewport the media features and the client rectangle report.
    void setViewport(int width, int height);

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color,
                   const litehtml::position&) override {}
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 14; }
    const litehtml::tchar_t* get_default_font_name() const override { return "default"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
    void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
    void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override {
        sz.width = 0;
        sz.height = 0;
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
    void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&,
                      bool) override {}
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Font {
        std::shared_ptr<MVFont> face;
        float size = 0.0f; // negative: pixels, as our documents ask the face
    };

    litehtml::context m_context;
    std::vector<Font> m_fonts;
    int m_width = 600;
    int m_height = 800;
};

} // namespace F2::html::bench
