#include "engine/ui/rich/UIWebView.h"

#include "engine/renderer/MVScreen.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/rich/WebView.h"

#include <cmath>

namespace F2 {

namespace {

constexpr int kControlKind = 15;
constexpr std::int64_t kWatchdogMs = 100;
constexpr std::int32_t kWatchdogPhase = 2;
constexpr int kUndrawnTicksLimit = 2;
constexpr float kTiny = 0x1p-22f;

std::string& guidedLastLink() {
    static std::string link;
    return link;
}

void registerAttributes(AttributeRegistry& table) {
    table.registerAttribute(
        "url",
        [](UIElement* e, std::string_view v) {
            return static_cast<UIWebView*>(e)->setUrl(std::string(v)), true;
        },
        [](UIElement* e) { return static_cast<UIWebView*>(e)->url(); });
    table.fallbackSetter = &AttributeRegistry::setOnElement;
    table.fallbackGetter = &AttributeRegistry::getFromElement;
}

} // namespace

UIWebView::UIWebView()
    : m_webView(core::webview::createWebView()) {
    registerTrackedDrawing<UIWebView>();
    m_kind = kControlKind;
    m_webView->init();
    m_watchdog.setInterval(kWatchdogMs);
    m_watchdog.setRepeat(true);
    m_watchdog.setPhase(kWatchdogPhase);
    m_watchdog.setCallback([this] {
        if (m_undrawnTicks > kUndrawnTicksLimit)
            onDeactivated();
        ++m_undrawnTicks;
    });
}

UIWebView::~UIWebView() {
    m_watchdog.stop();
    m_webView->close();
}

void UIWebView::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UIWebView>("webview");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
}

AttributeRegistry& UIWebView::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerAttributes(*created);
        return created;
    }();
    return *table;
}

bool UIWebView::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIWebView::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIWebView*>(this));
}

bool UIWebView::isSupported() {
    return core::webview::WebView::isAvailable();
}

const std::string& UIWebView::lastLink() {
    return guidedLastLink();
}

void UIWebView::setUrl(const std::string& url) {
    if (UIEnvironment::current().isGuidedMode()) {
        guidedLastLink() = url;
        return;
    }
    m_pending = !m_html.empty() || url != m_url;
    m_url = url;
    m_html.clear();
}

void UIWebView::setHtml(const std::string& html) {
    m_pending = m_pending || !m_url.empty() || html != m_html;
    m_url.clear();
    m_html = html;
}

void UIWebView::clear() {
    if (m_url.empty() && m_html.empty())
        return;
    m_url.clear();
    m_html.clear();
    m_delivered.clear();
    m_webView->showHtml({});
    m_pending = false;
}

void UIWebView::reload() {
    m_webView->reload();
}

void UIWebView::setNavigationHandler(std::function<void(const std::string& url)> handler) {
    m_webView->setNavigationHandler(std::move(handler));
}

void UIWebView::setSuppressed(bool suppressed) {
    m_suppressed = suppressed;
    if (isVisible())
        sendBounds();
}

void UIWebView::refreshBounds() {
    m_lastWidth = 0.0f;
    m_lastHeight = 0.0f;
    sendBounds();
}

void UIWebView::onActivated() {
    if (UIEnvironment::current().isGuidedMode() || m_shown)
        return;
    m_watchdog.start();
    m_lastX = m_lastY = m_lastWidth = m_lastHeight = 0.0f;
    m_pending = true;
    m_shown = true;
}

void UIWebView::onDeactivated() {
    if (!m_shown || m_suppressed)
        return;
    m_watchdog.stop();
    m_webView->hide();
    m_shown = false;
}

void UIWebView::sendBounds() {
    const float scale = MVScreen::instance()->m_scale;
    const float s = scale > 0.0f ? 1.0f / scale : 1.0f;
    renderer::canvas::RectF rect{0.0f, 0.0f, 0.0f, 0.0f};
    if (isVisible() && m_shown)
        rect = getGlobalRect(false);
    const float x = rect.left * s;
    const float y = rect.top * s;
    const float width = m_suppressed ? 0.0f : (rect.right - rect.left) * s;
    const float height = m_suppressed ? 0.0f : (rect.bottom - rect.top) * s;
    if (std::fabs(x - m_lastX) <= kTiny && std::fabs(y - m_lastY) <= kTiny &&
        std::fabs(width - m_lastWidth) <= kTiny && std::fabs(height - m_lastHeight) <= kTiny)
        return;
    m_lastX = x;
    m_lastY = y;
    m_lastWidth = width;
    m_lastHeight = height;
    m_webView->setBounds(x, y, width, height);
}

void UIWebView::drawContent(renderer::Canvas&) {
    m_undrawnTicks = 0;
    if (!m_shown)
        onActivated();
    if (!m_shown)
        return;
    sendBounds();
    if (!m_pending)
        return;
    m_pending = false;
    if (!m_url.empty() || m_html.empty()) {
        if (m_url != m_delivered && m_webView->navigate(m_url))
            m_delivered = m_url;
    } else if (m_webView->showHtml(m_html)) {
        m_delivered.clear();
    }
}

} // namespace F2
