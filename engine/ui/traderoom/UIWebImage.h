#pragma once

#include "engine/ui/widgets/UIControl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;
class UIPreloader;

// A picture named by a URL (markup "webimage", template "webimage" with the hidden loading indicator
// "bLoading"): the image is the element's own background, asked of the renderer's atlas manager, which
// downloads, decodes and caches it through the request manager and the thumbnail cache. While it loads the
// indicator may show ("isPreloader"); when it fails the owner hears of it and "error_placeholder" names the
// image shown instead. Main thread only.
class UIWebImage : public UIControl {
public:
    static constexpr const char* kTag = "webimage";

    UIWebImage();
    ~UIWebImage() override;

    // Called when the requested image has arrived, and when the request ended without one.
    std::function<void()> onLoaded;
    std::function<void()> onLoadFailed;

    void setUrl(const std::string& url) { setUrlSized(url, 0, 0); }
    // Shows the image at the URL at that size in screen pixels (0 x 0: its natural size) and requests it;
    // an empty URL changes nothing. After deferLoading the request waits for the next drawing.
    void setUrlSized(const std::string& url, std::uint32_t width, std::uint32_t height);
    void deferLoading() { m_loadOnFirstDraw = true; }

    const std::string& url() const { return m_url; }
    std::uint32_t requestedWidth() const { return m_requestedWidth; }
    std::uint32_t requestedHeight() const { return m_requestedHeight; }
    bool loadsOnFirstDraw() const { return m_loadOnFirstDraw; }
    bool isPreloader() const { return m_isPreloader; }
    void setPreloader(bool on) { m_isPreloader = on; }
    const std::string& errorPlaceholder() const { return m_errorPlaceholder; }
    void setErrorPlaceholder(std::string name) { m_errorPlaceholder = std::move(name); }
    UIPreloader* loadingIndicator() const { return m_loadingIndicator; }

    static void registerClass();
    static AttributeRegistry& attributeTable();
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    // A new web image with the control's properties and the preloader flag; no URL, size or functions.
    UIElement* clone() override;
    void buildParts() override;
    void rebuildParts() override;

private:
    void imageReady(bool available);

    bool m_isPreloader = false;
    UIPreloader* m_loadingIndicator = nullptr; // part "bLoading"
    std::string m_errorPlaceholder;
    std::string m_url;
    std::uint32_t m_requestedWidth = 0;
    std::uint32_t m_requestedHeight = 0;
    bool m_loadOnFirstDraw = false;
};

// Sizes the element so that it covers a box of the given size with the image's aspect ratio, overflowing
// the box in one direction; nothing when either ratio is 0.
void fitToCover(UIElement& element, float boxWidth, float boxHeight, float imageWidth, float imageHeight);

} // namespace F2
