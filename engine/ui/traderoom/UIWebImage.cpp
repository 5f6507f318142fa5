#include "engine/ui/traderoom/UIWebImage.h"

#include "engine/renderer/MVScreen.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/rich/UIPreloader.h"

#include <cstdlib>

namespace F2 {

namespace {

UIWebImage* webImageOf(UIElement* element) {
    return static_cast<UIWebImage*>(element);
}

// The screen-pixel size in layout units, rounded.
std::int32_t toLayoutUnits(std::uint32_t pixels) {
    const float scale = MVScreen::instance()->m_scale;
    if (scale <= 0.0f)
        return static_cast<std::int32_t>(pixels);
    return static_cast<std::int32_t>(static_cast<float>(pixels) / scale + 0.5f);
}

} // namespace

UIWebImage::UIWebImage() {
    registerTrackedDrawing<UIWebImage>();
    setTemplateName(kTag);
}

UIWebImage::~UIWebImage() = default;

void UIWebImage::registerClass() {
    static const bool done = (registerControlClass<UIWebImage>(kTag, attributeTable(), true), true);
    (void)done;
}

AttributeRegistry& UIWebImage::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "isPreloader",
            [](UIElement* e, std::string_view v) {
                return webImageOf(e)->setPreloader(stringToBool(v)), true;
            },
            [](UIElement* e) { return std::string(webImageOf(e)->isPreloader() ? "true" : "false"); });
        created->registerAttribute(
            "error_placeholder",
            [](UIElement* e, std::string_view v) {
                return webImageOf(e)->setErrorPlaceholder(std::string(v)), true;
            },
            [](UIElement* e) { return webImageOf(e)->errorPlaceholder(); });
        created->registerAttribute(
            "url",
            [](UIElement* e, std::string_view v) {
                if (v.empty())
                    return true;
                const std::vector<std::string> parts = splitString(v, "|");
                if (parts.size() == 3) {
                    const auto side = [](const std::string& text) {
                        return static_cast<std::uint32_t>(std::strtol(text.c_str(), nullptr, 10));
                    };
                    webImageOf(e)->setUrlSized(parts[0], side(parts[1]), side(parts[2]));
                } else {
                    webImageOf(e)->setUrlSized(parts[0], 0, 0);
                }
                return true;
            },
            [](UIElement* e) { return webImageOf(e)->url(); });
        return created;
    }();
    return *table;
}

bool UIWebImage::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIWebImage::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIWebImage*>(this));
}

void UIWebImage::setUrlSized(const std::string& url, std::uint32_t width, std::uint32_t height) {
    if (url.empty())
        return;
    if (&url != &m_url)
        m_url = url;
    m_requestedWidth = width;
    m_requestedHeight = height;
    if (m_loadOnFirstDraw)
        return;
    renderer::AtlasManager* atlases = renderer::AtlasManager::current();
    if (!atlases)
        return;
    const std::int32_t w = toLayoutUnits(width);
    const std::int32_t h = toLayoutUnits(height);
    // The picture the atlas has for the URL now (a loading one while it comes), before the request, whose
    // answer may replace it with the error placeholder at once.
    setBackgroundSprite(atlases->getImage(m_url, std::string(), false, w, h));
    const renderer::Sprite* requested = atlases->requestImage(
        m_url, std::string(),
        [self = ref()](bool available) {
            if (auto* image = static_cast<UIWebImage*>(self.get()))
                image->imageReady(available);
        },
        false, w, h);
    if (requested && (requested->flags & renderer::Sprite::Loading) && m_isPreloader && m_loadingIndicator)
        m_loadingIndicator->show();
}

void UIWebImage::imageReady(bool available) {
    if (m_loadingIndicator)
        m_loadingIndicator->hide();
    if (available) {
        if (onLoaded)
            onLoaded();
        return;
    }
    if (onLoadFailed)
        onLoadFailed();
    if (!m_errorPlaceholder.empty())
        setBackgroundImage(m_errorPlaceholder);
}

void UIWebImage::drawContent(renderer::Canvas& canvas) {
    if (m_loadOnFirstDraw) {
        m_loadOnFirstDraw = false;
        setUrlSized(m_url, m_requestedWidth, m_requestedHeight);
    }
    UIControl::drawContent(canvas);
}

UIElement* UIWebImage::clone() {
    auto* copy = new UIWebImage();
    copy->copyPropertiesFrom(*this);
    copy->m_isPreloader = m_isPreloader;
    copy->m_loadingIndicator = findPart<UIPreloader>(*copy, "bLoading");
    return copy;
}

void UIWebImage::buildParts() {
    UILayout layout;
    layout.bind("bLoading", m_loadingIndicator);
    buildControlParts(*this, layout);
    // Markup sets "url" before the parts exist: an image already on its way shows the indicator now.
    const renderer::Sprite* shown = backgroundSprite();
    if (m_isPreloader && m_loadingIndicator && shown && (shown->flags & renderer::Sprite::Loading))
        m_loadingIndicator->show();
}

void UIWebImage::rebuildParts() {
    removeAllChildren();
    m_loadingIndicator = nullptr;
    buildParts();
}

void fitToCover(UIElement& element, float boxWidth, float boxHeight, float imageWidth, float imageHeight) {
    const float rw = boxWidth != 0.0f ? imageWidth / boxWidth : 0.0f;
    const float rh = boxHeight != 0.0f ? imageHeight / boxHeight : 0.0f;
    if (rw == 0.0f || rh == 0.0f)
        return;
    if (rw > rh) {
        element.setHeight(boxHeight);
        element.setWidth(imageWidth / rh);
    } else {
        element.setWidth(boxWidth);
        element.setHeight(imageHeight / rw);
    }
}

} // namespace F2
