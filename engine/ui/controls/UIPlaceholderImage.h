#pragma once

#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"

#include <functional>
#include <string>

namespace F2 {

// An image that may have to load first (markup "placeholderimage", template "placeholderimage"): the image is
// the widget's own background, and a round placeholder with a short text shows while it loads.
class UIPlaceholderImage : public UIControl {
public:
    static constexpr const char* kTag = "placeholderimage";
    static constexpr float kDefaultPlaceholderSize = 24.0f;
    static constexpr float kDefaultPlaceholderFontScale = 0.28f;

    UIPlaceholderImage();
    ~UIPlaceholderImage() override;
    static void registerClass();
    // "placeholder", "placeholderSize", "placeholderFontScale".
    static AttributeRegistry& attributeTable();

    // Called when a requested image has become ready.
    std::function<void()> onImageLoaded;

    // Keeps the text and shows the placeholder with it (even an empty text shows it).
    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const { return m_placeholder; }
    // Width and height of the placeholder panel.
    void setPlaceholderSize(float size);
    float placeholderSize() const { return m_placeholderSize; }
    void setPlaceholderFontScale(float scale);
    float placeholderFontScale() const { return m_placeholderFontScale; }
    // Shows the image, with the placeholder until it is available; an empty name changes nothing. An
    // image already at hand hides the placeholder and calls onImageLoaded before the call returns; a name
    // without an image leaves the placeholder as it was.
    void setImage(const std::string& name);

    UIElement* placeholderPanel() const { return m_placeholderPanel; }
    UIButton* placeholderLabel() const { return m_placeholderLabel; }

    void buildParts() override;
    // Drops every child and builds the parts again.
    void rebuildParts() override;
    UIElement* clone() override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    void imageReady(bool available);

    UIElement* m_placeholderPanel = nullptr; // part "pPlaceholder"
    UIButton* m_placeholderLabel = nullptr;  // part "bPlaceholder"
    std::string m_placeholder;
    float m_placeholderSize = kDefaultPlaceholderSize;
    float m_placeholderFontScale = kDefaultPlaceholderFontScale;
};

} // namespace F2
