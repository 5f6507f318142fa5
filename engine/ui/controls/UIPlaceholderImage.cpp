#include "engine/ui/controls/UIPlaceholderImage.h"

#include "engine/renderer/images/AtlasManager.h"
#include "engine/text/StringUtils.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UILayout.h"

#include <fmt/format.h>

namespace F2 {

namespace {

const bool g_registered = (UIPlaceholderImage::registerClass(), true);

UIPlaceholderImage* imageOf(UIElement* element) {
    return static_cast<UIPlaceholderImage*>(element);
}

float number(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

} // namespace

UIPlaceholderImage::UIPlaceholderImage() {
    registerTrackedDrawing<UIPlaceholderImage>();
    setTemplateName(kTag);
}

UIPlaceholderImage::~UIPlaceholderImage() = default;

AttributeRegistry& UIPlaceholderImage::attributeTable() {
    static AttributeRegistry* table = [] {
        using E = UIElement*;
        using V = std::string_view;
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "placeholder", [](E e, V v) { return imageOf(e)->setPlaceholder(std::string(v)), true; },
            [](E e) { return imageOf(e)->placeholder(); });
        created->registerAttribute(
            "placeholderSize", [](E e, V v) { return imageOf(e)->setPlaceholderSize(number(v)), true; },
            [](E e) { return fmt::format("{}", imageOf(e)->placeholderSize()); });
        created->registerAttribute(
            "placeholderFontScale",
            [](E e, V v) { return imageOf(e)->setPlaceholderFontScale(number(v)), true; },
            [](E e) { return fmt::format("{}", imageOf(e)->placeholderFontScale()); });
        return created;
    }();
    return *table;
}

void UIPlaceholderImage::registerClass() {
    static const bool done = (registerControlClass<UIPlaceholderImage>(kTag, attributeTable(), true), true);
    (void)done;
    (void)g_registered;
}

bool UIPlaceholderImage::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIPlaceholderImage::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIPlaceholderImage*>(this));
}

void UIPlaceholderImage::buildParts() {
    UILayout layout;
    layout.bind("pPlaceholder", m_placeholderPanel);
    layout.bind("bPlaceholder", m_placeholderLabel);
    buildControlParts(*this, layout);
    setPlaceholder(m_placeholder);
    setPlaceholderSize(m_placeholderSize);
    setPlaceholderFontScale(m_placeholderFontScale);
}

void UIPlaceholderImage::rebuildParts() {
    removeAllChildren();
    m_placeholderPanel = nullptr;
    m_placeholderLabel = nullptr;
    buildParts();
}

UIElement* UIPlaceholderImage::clone() {
    auto* copy = new UIPlaceholderImage();
    copy->copyPropertiesFrom(*this);
    copy->m_placeholderPanel = findPart<UIElement>(*copy, "pPlaceholder");
    copy->m_placeholderLabel = findPart<UIButton>(*copy, "bPlaceholder");
    return copy;
}

void UIPlaceholderImage::setPlaceholder(const std::string& text) {
    m_placeholder = text;
    if (m_placeholderPanel)
        m_placeholderPanel->setVisible(true);
    if (m_placeholderLabel)
        m_placeholderLabel->setText(UString::fromUtf8(text));
}

void UIPlaceholderImage::setPlaceholderSize(float size) {
    m_placeholderSize = size;
    if (m_placeholderPanel) {
        m_placeholderPanel->setWidth(size);
        m_placeholderPanel->setHeight(size);
    }
}

void UIPlaceholderImage::setPlaceholderFontScale(float scale) {
    m_placeholderFontScale = scale;
    if (m_placeholderLabel)
        m_placeholderLabel->setFontScale(scale);
}

void UIPlaceholderImage::setImage(const std::string& name) {
    if (name.empty())
        return;
    setBackgroundImage(name);
    renderer::AtlasManager* atlases = renderer::AtlasManager::current();
    if (!atlases)
        return;
    // Asked without a stand-in image: with one, the atlas would answer a name it cannot load with the
    // stand-in and call it available. A loading image shows transparent either way.
    const renderer::Sprite* sprite =
        atlases->requestImage(name, std::string(), [self = ref()](bool available) {
            if (auto* widget = static_cast<UIPlaceholderImage*>(self.get()))
                widget->imageReady(available);
        });
    if (sprite && (sprite->flags & renderer::Sprite::Loading) && m_placeholderPanel)
        m_placeholderPanel->setVisible(true);
}

void UIPlaceholderImage::imageReady(bool available) {
    if (!available)
        return;
    if (m_placeholderPanel)
        m_placeholderPanel->setVisible(false);
    if (onImageLoaded)
        onImageLoaded();
}

} // namespace F2
