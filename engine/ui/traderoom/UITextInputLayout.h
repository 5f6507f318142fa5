#pragma once

#include "engine/ui/widgets/UIControl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;
class UIButton;
class UITextBox;

// A form field (markup and template "textinputlayout"): a label above a text box (with an optional help
// icon carrying a tooltip), the box with a small placeholder label inside it, and a caption below for hints
// and errors. With the placeholder position "float|top" the placeholder is the box's hint while the box is
// empty and, once there is text, a small label fading in at the top of the box with the text moved below
// it. Built complete by its constructor. Main thread only.
class UITextInputLayout : public UIControl {
public:
    static constexpr const char* kTag = "textinputlayout";
    static constexpr int kKind = 19;
    enum PlaceholderPosition : std::int32_t { Auto = 0, FloatTop = 1 };
    static constexpr float kFadeMs = 30.0f;
    static constexpr float kFadeFrom = 0.7f;

    UITextInputLayout();
    ~UITextInputLayout() override;
    static void registerClass();
    static AttributeRegistry& attributeTable();

    // The box's hint and the placeholder label's text (a localisation key where one is known).
    void setPlaceholder(const std::string& text);
    std::string placeholder() const;
    void setPlaceholderPosition(std::int32_t position);
    std::int32_t placeholderPosition() const { return m_placeholderPosition; }
    void setLabel(const std::string& text);
    void setLabelVisible(bool visible);
    void setCaption(const std::string& text);
    void setCaptionMarginBottom(float margin);
    // Shows the help icon with the tooltip, or hides it for an empty text.
    void setInfoTooltip(const std::string& text);
    void setTextWithCursor(const UString& text, std::uint32_t cursor);
    // The box's text; a known localisation key goes in as a key.
    void setText(const UString& text) override;
    void setTextLocKey(const std::string& text) override;
    std::string text() override;

    UITextBox* textBox() const { return m_textBox; }
    UIButton* labelButton() const { return m_label; }
    UIButton* infoButton() const { return m_info; }
    UIButton* captionButton() const { return m_caption; }
    UIButton* placeholderButton() const { return m_placeholder; }

    // Called after every change of the box's text.
    std::function<void(UITextInputLayout*)> textChangedCallback;

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    UIElement* clone() override;
    // Hands the layout's text margins to the box (the markup sets them after construction).
    void buildParts() override;

private:
    void updatePlaceholder();
    void installTextHandler();

    UIButton* m_label = nullptr;       // part "bLabel"
    UIButton* m_info = nullptr;        // part "bInfo"
    UIButton* m_caption = nullptr;     // part "bCaption"
    UITextBox* m_textBox = nullptr;    // part "tbText"
    UIButton* m_placeholder = nullptr; // part "bPlaceholder"
    std::int32_t m_placeholderPosition = Auto;
};

} // namespace F2
