#pragma once

#include "engine/ui/views/UIView.h"

#include <string>

namespace F2 {

class UIHtmlView;

// A screen that shows what the HTML engine draws (the start-up switch "-screen html"): headings, paragraphs,
// inline styles, nested lists, a quotation, preformatted text, a link, an image of the pack and a video
// poster, in one HTML view of a given width. Built from "layouts/html_demo.vui" and styled with the current
// theme. Main thread only.
class HtmlDemoScreen final : public UIView {
public:
    static constexpr const char* layoutPath = "layouts/html_demo.vui";
    static constexpr float kDefaultWidth = 600.0f;
    // The fragment shown.
    static const char* const demoHtml;

    explicit HtmlDemoScreen(float width = kDefaultWidth);
    ~HtmlDemoScreen() override;

    const char* name() const override { return "html_demo"; }

    // Builds the screen, styles it with the named theme (the current one when empty or not listed) and sets
    // the fragment; false when the layout cannot be built.
    bool build(const std::string& theme);

    UIHtmlView* view() const { return m_view; }

private:
    float m_width;
    UIElement* m_screen = nullptr;
    UIHtmlView* m_view = nullptr;
};

} // namespace F2
