#include "engine/ui/controls/UICheckBox.h"

#include "engine/json/JsonStringBuilder.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/StringUtils.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/widgets/TabRecord.h"

namespace F2 {

namespace {

const bool g_registered = (UICheckBox::registerClass(), true);

UICheckBox* asCheckBox(UIElement* element) {
    return dynamic_cast<UICheckBox*>(element);
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

} // namespace

UICheckBox::UICheckBox() {
    registerTrackedDrawing<UICheckBox>();
    setTemplateName(kTag);
    m_kind = kKind;
}

UICheckBox::~UICheckBox() = default;

AttributeRegistry& UICheckBox::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "comment",
            [](UIElement* e, std::string_view v) {
                if (auto* box = asCheckBox(e))
                    box->setCommentText(std::string(v));
                return true;
            },
            [](UIElement* e) {
                auto* box = asCheckBox(e);
                return box ? box->comment() : std::string();
            });
        created->registerAttribute(
            "label",
            [](UIElement* e, std::string_view v) {
                if (auto* box = asCheckBox(e))
                    box->setLabel(std::string(v));
                return true;
            },
            [](UIElement* e) {
                auto* box = asCheckBox(e);
                return box ? box->label() : std::string();
            });
        created->registerAttribute(
            "checked",
            [](UIElement* e, std::string_view v) {
                if (auto* box = asCheckBox(e))
                    box->setInitiallyChecked(stringToBool(v));
                return true;
            },
            [](UIElement* e) {
                auto* box = asCheckBox(e);
                return std::string(boolText(box && box->initiallyChecked()));
            });
        created->registerAttribute(
            "hide_empty_comment",
            [](UIElement* e, std::string_view v) {
                if (auto* box = asCheckBox(e))
                    box->setHideEmptyComment(stringToBool(v));
                return true;
            },
            [](UIElement* e) {
                auto* box = asCheckBox(e);
                return std::string(boolText(box && box->hidesEmptyComment()));
            });
        return created;
    }();
    return *table;
}

void UICheckBox::registerClass() {
    static const bool done = [] {
        registerControlClass<UICheckBox>(kTag, attributeTable(), true);
        // Keyboard navigation lives below the controls; it reaches check boxes through this hook.
        TabRecord::checkBoxToggle() = [](UIElement* element) {
            if (auto* box = asCheckBox(element))
                box->setCheckedAndNotify(!box->isChecked());
        };
        return true;
    }();
    (void)done;
    (void)g_registered;
}

bool UICheckBox::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UICheckBox::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UICheckBox*>(this));
}

BasicHandlerList<UICheckBox*>& UICheckBox::onChanged() {
    if (!m_onChanged)
        m_onChanged = std::make_unique<BasicHandlerList<UICheckBox*>>();
    return *m_onChanged;
}

void UICheckBox::setChecked(bool value) {
    const std::int32_t state = value ? 1 : 0;
    if (state == m_checked)
        return;
    m_checked = state;
    if (m_check)
        m_check->setVisible(value);
    if (m_selectBackground)
        m_selectBackground->setVisible(value);
    if (m_onChanged && !m_onChanged->empty())
        m_onChanged->invoke(this);
    setStyleStateFlag(StyleRecord::Checked, value, true);
}

void UICheckBox::setCheckedAndNotify(bool value) {
    setChecked(value);
    if (onClick)
        onClick(this);
}

void UICheckBox::toggleByUser() {
    setChecked(!isChecked());
    if (onClick)
        onClick(this);
}

void UICheckBox::setHideEmptyComment(bool hide) {
    m_hideEmptyComment = hide;
    applyHideEmptyRule();
}

void UICheckBox::applyHideEmptyRule() {
    if (!m_commentPart)
        return;
    if (m_hideEmptyComment && m_commentPart->text().empty())
        m_commentPart->hide();
    else
        m_commentPart->show();
}

void UICheckBox::setTextOn(UIElement* part, const std::string& text) {
    if (MVLocalization::instance().hasKey(text))
        part->setTextLocKey(text);
    else
        part->setText(UString::fromUtf8(text));
}

void UICheckBox::setText(const UString& text) {
    if (m_text)
        m_text->setText(text);
}

void UICheckBox::setTextLocKey(const std::string& key) {
    if (m_text)
        setTextOn(m_text, key);
}

void UICheckBox::setComment(const UString& text) {
    if (!m_commentPart)
        return;
    m_commentPart->setText(text);
    applyHideEmptyRule();
}

void UICheckBox::setCommentString(const std::string& text) {
    if (!m_commentPart)
        return;
    setTextOn(m_commentPart, text);
    applyHideEmptyRule();
}

void UICheckBox::setCommentLoc(const std::string& key) {
    if (!m_commentPart)
        return;
    m_commentPart->setTextLocKey(key);
    applyHideEmptyRule();
}

void UICheckBox::writeJson(json::JsonStringBuilder& builder) {
    UIControl::writeJson(builder);
    builder.addBool("selected", isChecked());
}

void UICheckBox::copyFrom(UICheckBox& other) {
    copyPropertiesFrom(static_cast<UIControl&>(other));
    m_label = other.m_label;
    m_comment = other.m_comment;
    m_checked = other.m_checked;
    m_hideEmptyComment = other.m_hideEmptyComment;
    m_box = findPart<UIButton>(*this, "bCheckBox");
    m_check = findPart<UIButton>(*this, "bCheck");
    m_text = findPart<UIButton>(*this, "bText");
    m_commentPart = findChild("bComment");
}

UIElement* UICheckBox::clone() {
    auto* copy = new UICheckBox();
    copy->copyFrom(*this);
    return copy;
}

void UICheckBox::buildParts() {
    UILayout layout;
    layout.bind("pClick", m_click);
    layout.bind("bCheckBox", m_box);
    layout.bind("bCheck", m_check);
    layout.bind("bText", m_text);
    layout.bind("bComment", m_commentPart);
    layout.bind("pSelectBackground", m_selectBackground);
    if (!buildControlParts(*this, layout))
        return;
    UIElement* target = m_click ? m_click : this;
    target->events().press.set([this](UIElement*, float, float) {
        toggleByUser();
        return true;
    });
    m_checked = -1;
    setChecked(m_initiallyChecked);
    // Markup labels are usually localisation keys; one the tables lack shows as written.
    if (m_text)
        setTextOn(m_text, m_label);
    if (m_commentPart)
        setTextOn(m_commentPart, m_comment);
    applyHideEmptyRule();
}

} // namespace F2
