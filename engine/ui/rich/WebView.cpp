#include "engine/ui/rich/WebView.h"

#include "engine/base/Logger.h"
#include "engine/platform/ChildProcess.h"
#include "engine/ui/element/UIEnvironment.h"

#include <cstdlib>
#include <unistd.h>

namespace F2::core::webview {

namespace {

constexpr const char* kOpener = "xdg-open";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

std::function<std::unique_ptr<IWebView>()>& factory() {
    static std::function<std::unique_ptr<IWebView>()> installed;
    return installed;
}

} // namespace

WebView::WebView(Launcher launcher)
    : m_launcher(std::move(launcher))
    , m_handler(std::make_shared<std::function<void(const std::string&)>>()) {}

WebView::~WebView() = default;

bool WebView::spawnDetached(const std::vector<std::string>& argv) {
    std::optional<platform::ChildProcess> child = platform::ChildProcess::start(argv);
    if (!child)
        return false;
    child->detach();
    return true;
}

bool WebView::isAvailable() {
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view folders(path);
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty())
            continue;
        const std::string candidate = std::string(folder) + "/" + kOpener;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

bool WebView::isWebAddress(std::string_view url) {
    std::size_t hostStart = 0;
    if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#')
        return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool WebView::navigate(const std::string& url) {
    if (url.empty())
        return false;
    if (!isWebAddress(url)) {
        getLogger().error("WebView: refused to open '{}': only http and https addresses open in the browser",
                          url);
        return false;
    }
    if (!m_launcher || !m_launcher({kOpener, url})) {
        getLogger().error("WebView: the browser did not start for '{}'", url);
        return false;
    }
    m_url = url;
    if (*m_handler) {
        std::weak_ptr<std::function<void(const std::string&)>> handler = m_handler;
        UIEnvironment::current().postDelayed(
            [handler, url] {
                if (auto alive = handler.lock(); alive && *alive)
                    (*alive)(url);
            },
            0);
    }
    return true;
}

bool WebView::showHtml(const std::string& html) {
    if (html.empty())
        return true;
    getLogger().error("WebView: HTML text cannot be shown in the system browser ({} bytes refused)",
                      html.size());
    return false;
}

void WebView::setNavigationHandler(std::function<void(const std::string& url)> handler) {
    *m_handler = std::move(handler);
}

std::unique_ptr<IWebView> createWebView() {
    if (factory())
        return factory()();
    return std::make_unique<WebView>();
}

void setWebViewFactory(std::function<std::unique_ptr<IWebView>()> made) {
    factory() = std::move(made);
}

} // namespace F2::core::webview
