#pragma once

#include "engine/text/Timer.h"
#include "engine/ui/element/UIElement.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;
namespace core::webview {
class IWebView;
}
namespace renderer {
class Canvas;
}

// Shows a page over a rectangle of the element tree (markup "webview") through the browser of
// core::webview: it keeps the browser's bounds in step with its own global rectangle, hands it the page
// and hides it when the element is no longer drawn (a watchdog notices ~300 ms without a draw) or its view
// is deactivated. It draws nothing itself. Main thread only.
class UIWebView : public UIElement {
public:
    UIWebView();
    ~UIWebView() override;

    // In guided mode only remembered as the last link. A new address shows at the next draw.
    void setUrl(const std::string& url);
    const std::string& url() const { return m_url; }
    // Shown instead of an address (which it drops); a new text shows at the next draw.
    void setHtml(const std::string& html);
    // Empties the page at once.
    void clear();
    void reload();
    void setNavigationHandler(std::function<void(const std::string& url)> handler);
    // A suppressed view keeps its browser at zero size and active when its view is deactivated.
    void setSuppressed(bool suppressed);
    // Sends the rectangle again even when unchanged.
    void refreshBounds();
    bool isShown() const { return m_shown; }
    core::webview::IWebView& browser() { return *m_webView; }
    // Whether this platform can show web pages: the system browser's opener is installed.
    static bool isSupported();
    // The address the last "url" set in guided mode.
    static const std::string& lastLink();

    static void registerClass();
    static AttributeRegistry& attributeTable();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    void onActivated() override;
    void onDeactivated() override;

private:
    void sendBounds();

    std::unique_ptr<core::webview::IWebView> m_webView;
    bool m_shown = false;
    bool m_suppressed = false;
    bool m_pending = false;
    std::string m_url;
    std::string m_html;
    // The address the browser was last given: the system browser opens a window or tab for every address
    // handed to it, so an activation hands over only what it has not shown yet.
    std::string m_delivered;
    float m_lastX = 0.0f;
    float m_lastY = 0.0f;
    float m_lastWidth = 0.0f;
    float m_lastHeight = 0.0f;
    Timer m_watchdog;
    int m_undrawnTicks = 0;
};

} // namespace F2
