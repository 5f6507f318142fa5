#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace F2::core::webview {

// The browser a web view element shows its page in.
class IWebView {
public:
    virtual ~IWebView() = default;
    virtual bool init() = 0;
    // Ends the browser's own process when one runs; false when none does.
    virtual bool close() = 0;
    // Window pixels.
    virtual bool setBounds(float x, float y, float width, float height) = 0;
    virtual bool navigate(const std::string& url) = 0;
    virtual bool showHtml(const std::string& html) = 0;
    virtual bool hide() = 0;
    virtual bool reload() = 0;
    // Called on the main thread with each address the browser went to.
    virtual void setNavigationHandler(std::function<void(const std::string& url)> handler) = 0;
};

// This platform has no browser to embed: the user's own browser stands in, started through xdg-open with
// an argument vector (never a shell) for http and https addresses only. The page then lives in the
// browser's window, so there is nothing to place, hide, close or reload, and HTML text cannot be shown.
// Main thread only.
class WebView final : public IWebView {
public:
    // Starts the program of argv[0] with those arguments and does not wait; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    explicit WebView(Launcher launcher = spawnDetached);
    ~WebView() override;

    // By posix_spawn, looking the program up in PATH.
    static bool spawnDetached(const std::vector<std::string>& argv);
    // Whether xdg-open is an executable file in a folder of PATH.
    static bool isAvailable();
    // An absolute http or https address with a host, without blanks or control characters.
    static bool isWebAddress(std::string_view url);

    bool init() override { return true; }
    bool close() override { return false; }
    bool setBounds(float, float, float, float) override { return true; }
    // Refused, with a log line, for anything but a web address; an empty address shows nothing.
    bool navigate(const std::string& url) override;
    // Refused with a log line; the empty text (clearing the page) asks nothing of the browser.
    bool showHtml(const std::string& html) override;
    bool hide() override { return true; }
    bool reload() override { return false; }
    void setNavigationHandler(std::function<void(const std::string& url)> handler) override;

    // The last address handed to the browser.
    const std::string& url() const { return m_url; }

private:
    Launcher m_launcher;
    std::string m_url;
    // Shared with the tasks that report an address, which find it gone when the web view is.
    std::shared_ptr<std::function<void(const std::string&)>> m_handler;
};

// The browser for a new web view element. Tests install a factory of their own (null: the system
// browser's again).
std::unique_ptr<IWebView> createWebView();
void setWebViewFactory(std::function<std::unique_ptr<IWebView>()> factory);

} // namespace F2::core::webview
