#include "engine/ui/traderoom/UITextInputLayout.h"

#include "engine/renderer/TextLayout.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UITextBox.h"

namespace F2 {

namespace {

constexpr const char* kFloatTop = "float|top";
constexpr int kAlignTop = 0;
constexpr int kAlignMiddle = 1;

UITextInputLayout* layoutOf(UIElement* element) {
    return static_cast<UITextInputLayout*>(element);
}

// The shown text, or the localisation key behind an element whose text is still empty.
std::string shownOrKey(UIElement* element) {
    if (!element)
        return {};
    std::string shown = element->text();
    return shown.empty() ? element->textLocKey() : shown;
}

} // namespace

UITextInputLayout::UITextInputLayout() {
    registerTrackedDrawing<UITextInputLayout>();
    m_kind = kKind;
    setTemplateName(kTag);
    UILayout layout;
    layout.bind("bLabel", m_label);
    layout.bind("bInfo", m_info);
    layout.bind("bCaption", m_caption);
    layout.bind("tbText", m_textBox);
    layout.bind("bPlaceholder", m_placeholder);
    if (buildControlParts(*this, layout))
        installTextHandler();
    updatePlaceholder();
}

UITextInputLayout::~UITextInputLayout() = default;

void UITextInputLayout::installTextHandler() {
    if (!m_textBox)
        return;
    m_textBox->changeCallback = [this](UITextBox*) {
        updatePlaceholder();
        if (textChangedCallback)
            textChangedCallback(this);
    };
}

AttributeRegistry& UITextInputLayout::attributeTable() {
    static AttributeRegistry* table = [] {
        using E = UIElement*;
        using V = std::string_view;
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "placeholder", [](E e, V v) { return layoutOf(e)->setPlaceholder(std::string(v)), true; },
            [](E e) { return layoutOf(e)->placeholder(); });
        created->registerAttribute(
            "placeholderPosition",
            [](E e, V v) {
                return layoutOf(e)->setPlaceholderPosition(v == kFloatTop ? FloatTop : Auto), true;
            },
            [](E e) {
                return std::string(layoutOf(e)->placeholderPosition() == FloatTop ? kFloatTop : "auto");
            });
        created->registerAttribute(
            "label", [](E e, V v) { return layoutOf(e)->setLabel(std::string(v)), true; },
            [](E e) { return shownOrKey(layoutOf(e)->labelButton()); });
        created->registerAttribute(
            "caption", [](E e, V v) { return layoutOf(e)->setCaption(std::string(v)), true; },
            [](E e) { return shownOrKey(layoutOf(e)->captionButton()); });
        // The type is the box's input type; reading it answers the layout's own element type.
        created->registerAttribute(
            "type",
            [](E e, V v) {
                if (UITextBox* box = layoutOf(e)->textBox())
                    box->setAttribute("type", v);
                return true;
            },
            [](E e) { return std::string(e->typeName().view()); });
        return created;
    }();
    return *table;
}

void UITextInputLayout::registerClass() {
    static const bool done = (registerControlClass<UITextInputLayout>(kTag, attributeTable(), true), true);
    (void)done;
}

bool UITextInputLayout::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UITextInputLayout::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UITextInputLayout*>(this));
}

void UITextInputLayout::setPlaceholder(const std::string& text) {
    if (!m_textBox)
        return;
    m_textBox->setHint(text);
    if (m_placeholder)
        m_placeholder->setTextLoc(text);
    updatePlaceholder();
}

std::string UITextInputLayout::placeholder() const {
    if (m_textBox) {
        if (!m_textBox->hintKey().empty())
            return m_textBox->hintKey();
        if (!m_textBox->hint().isEmpty())
            return m_textBox->hint().toUtf8();
    }
    return m_placeholder ? m_placeholder->text() : std::string();
}

void UITextInputLayout::setPlaceholderPosition(std::int32_t position) {
    if (position == m_placeholderPosition)
        return;
    m_placeholderPosition = position;
    updatePlaceholder();
}

void UITextInputLayout::setLabel(const std::string& text) {
    if (m_label)
        m_label->setTextLoc(text);
}

void UITextInputLayout::setLabelVisible(bool visible) {
    if (m_label)
        m_label->setVisible(visible);
}

void UITextInputLayout::setCaption(const std::string& text) {
    if (m_caption)
        m_caption->setTextLoc(text);
}

void UITextInputLayout::setCaptionMarginBottom(float margin) {
    if (m_caption)
        m_caption->setMarginBottom(margin);
}

void UITextInputLayout::setInfoTooltip(const std::string& text) {
    if (!m_info)
        return;
    m_info->setAttribute("tooltip", text);
    m_info->setVisible(!text.empty());
}

void UITextInputLayout::setTextWithCursor(const UString& text, std::uint32_t cursor) {
    if (!m_textBox)
        return;
    m_textBox->setText(text);
    if (m_textBox->utf16Text() == text)
        m_textBox->setCaretPosition(cursor);
    updatePlaceholder();
}

void UITextInputLayout::setText(const UString& text) {
    if (!m_textBox) {
        UIControl::setText(text);
        return;
    }
    m_textBox->setText(text);
    updatePlaceholder();
}

void UITextInputLayout::setTextLocKey(const std::string& text) {
    if (!m_textBox) {
        UIControl::setTextLocKey(text);
        return;
    }
    if (MVLocalization::instance().hasKey(text))
        m_textBox->setTextLocKey(text);
    else
        m_textBox->setText(UString::fromUtf8(text));
    updatePlaceholder();
}

std::string UITextInputLayout::text() {
    return m_textBox ? m_textBox->text() : UIControl::text();
}

void UITextInputLayout::buildParts() {
    if (m_textBox) {
        const Margins own = textMargins();
        m_textBox->setTextMargins(own.left, own.top, own.right, own.bottom);
    }
    updatePlaceholder();
}

void UITextInputLayout::updatePlaceholder() {
    if (!m_textBox)
        return;
    if (m_placeholderPosition == Auto) {
        if (m_placeholder)
            m_placeholder->hide();
        m_textBox->setVerticalTextAlignment(kAlignMiddle);
        return;
    }
    float top = 0.0f;
    if (m_textBox->isEmpty()) {
        if (m_placeholder)
            m_placeholder->hide();
        m_textBox->setVerticalTextAlignment(textLayout().verticalAlignment());
        top = textMargins().top;
    } else {
        if (!m_placeholder || m_placeholder->isVisible())
            return;
        m_placeholder->show();
        m_placeholder->setMarginLeft(m_textBox->textMargins().left);
        m_placeholder->stopAnimations();
        m_placeholder->addAnimation(OpacityAnimation(kFadeMs, kFadeFrom, 1.0f).build());
        const Margins around = m_placeholder->getMargins();
        top = m_placeholder->getHeight() + around.top + around.bottom;
        m_textBox->setVerticalTextAlignment(kAlignTop);
    }
    const Margins box = m_textBox->textMargins();
    m_textBox->setTextMargins(box.left, top, box.right, box.bottom);
    m_textBox->requestLayout(true, true);
}

// The copy builds its own parts and finds them first, ahead of any copied children.
UIElement* UITextInputLayout::clone() {
    auto* copy = new UITextInputLayout();
    copy->copyPropertiesFrom(*this);
    copy->m_label = findPart<UIButton>(*copy, "bLabel");
    copy->m_caption = findPart<UIButton>(*copy, "bCaption");
    copy->m_textBox = findPart<UITextBox>(*copy, "tbText");
    copy->m_placeholder = findPart<UIButton>(*copy, "bPlaceholder");
    copy->m_placeholderPosition = m_placeholderPosition;
    copy->installTextHandler();
    return copy;
}

} // namespace F2
