#include "app/shell/HtmlDemoScreen.h"

#include "engine/base/Logger.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/html/Event.h"
#include "engine/ui/html/HtmlViewTags.h"
#include "engine/ui/html/UIHtmlView.h"
#include "engine/ui/themes/ThemeManager.h"

namespace F2 {

// Newlines in text are dropped by the parser: the preformatted lines are broken with br.
const char* const HtmlDemoScreen::demoHtml =
    "<h1>Market notes</h1>"
    "<p>Prices move on <b>bold</b> news, <i>quiet</i> data, <u>underlined</u> risks and <s>struck</s> "
    "forecasts: E = mc<sup>2</sup>, H<sub>2</sub>O.</p>"
    "<h3>Watch list</h3>"
    "<ul><li>Currencies<ol><li>EUR/USD</li><li>GBP/JPY</li></ol></li><li>Metals<ul><li>Gold</li></ul></li></"
    "ul>"
    "<blockquote>Plan the trade, then trade the plan.</blockquote>"
    "<pre>bid  1.08410<br>ask  1.08430</pre>"
    "<p>Read the <a href=\"https://zurered.example/terms\">trading terms</a> before you start.</p>"
    "<p><img src=\"html_demo/chart\" alt=\"chart\"> "
    "<video src=\"https://media.example/clip.webm\" poster=\"html_demo/poster\"></video></p>";

HtmlDemoScreen::HtmlDemoScreen(float width)
    : m_width(width) {
    element().setName("htmlDemoScreen");
    element().setWidthMode(SizeFullscreen);
    element().setHeightMode(SizeFullscreen);
}

HtmlDemoScreen::~HtmlDemoScreen() = default;

bool HtmlDemoScreen::build(const std::string& theme) {
    registerHtmlView();
    UIBuilder* builder = UIBuilder::instance();
    builder->loadAttributeBundlesFile();
    UILayout layout;
    layout.bind("htmlDemo", m_screen);
    layout.bind("htmlDemoView", m_view);
    layout.setFile(layoutPath);
    builder->build(&element(), layout);
    if (!layout.allBound()) {
        getLogger().error("The HTML demo screen could not be built from '{}'", layoutPath);
        return false;
    }
    ThemeManager* themes = ThemeManager::instance();
    if (!theme.empty())
        themes->setTheme(theme);
    // The theme's classes reach the view's class table before its first document is built.
    themes->applyStyle(&element());
    m_view->setWidth(m_width);
    // Links open as the program opens them: through the bus, for the schemes it accepts.
    m_view->onHtmlEvent([](html::Event* event) {
        if (event->type() == html::Event::Type::Click)
            event->performDefaultAction();
    });
    m_view->setHtml(demoHtml);
    return true;
}

} // namespace F2
