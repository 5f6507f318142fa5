#pragma once

#include "engine/ui/element/HandlerList.h"
#include "engine/ui/widgets/UIControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace F2 {

class UIButton;

// The check box (markup "checkbox", template "checkbox"): a checked state shown by its template's parts
// (the check mark "bCheck" visible, the optional "pSelectBackground", and the ":checked" style state), a
// label "bText" and an optional comment "bComment". A press on "pClick", or on the box itself when the
// template has none, toggles it; so does Space while it has the focus. Main thread only.
class UICheckBox : public UIControl {
public:
    static constexpr const char* kTag = "checkbox";
    static constexpr int kKind = 8;

    UICheckBox();
    ~UICheckBox() override;
    static void registerClass();
    // "label", "comment", "checked", "hide_empty_comment", then the control's.
    static AttributeRegistry& attributeTable();

    // Changes the state (nothing when it already has the value) and calls the change handlers.
    void setChecked(bool value);
    // setChecked, then onClick whether or not the state changed.
    void setCheckedAndNotify(bool value);
    // False while the state is unset.
    bool isChecked() const { return m_checked == 1; }

    void setComment(const UString& text);
    // A localisation key when the tables hold it, else the text itself.
    void setCommentString(const std::string& text);
    void setCommentLoc(const std::string& key);

    // The markup values, not the live state.
    const std::string& label() const { return m_label; }
    const std::string& comment() const { return m_comment; }
    bool initiallyChecked() const { return m_initiallyChecked; }
    bool hidesEmptyComment() const { return m_hideEmptyComment; }
    void setLabel(std::string label) { m_label = std::move(label); }
    void setCommentText(std::string comment) { m_comment = std::move(comment); }
    void setInitiallyChecked(bool checked) { m_initiallyChecked = checked; }
    void setHideEmptyComment(bool hide);

    UIElement* clickPart() const { return m_click; }
    UIButton* boxPart() const { return m_box; }
    UIButton* checkPart() const { return m_check; }
    UIButton* textPart() const { return m_text; }
    UIElement* commentPart() const { return m_commentPart; }
    UIElement* selectBackgroundPart() const { return m_selectBackground; }

    // After every toggle by the user and every setCheckedAndNotify.
    std::function<void(UICheckBox*)> onClick;
    // On every change of the state, whatever its source; made on first use.
    BasicHandlerList<UICheckBox*>& onChanged();

    // --- UIElement and UIControl
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    // Both go to the label part.
    void setText(const UString& text) override;
    void setTextLocKey(const std::string& key) override;
    void writeJson(json::JsonStringBuilder& builder) override;
    UIElement* clone() override;
    void buildParts() override;

protected:
    // The control's properties, label, comment, live state and hide-empty flag, and the copy's own parts;
    // no press part, selection background or callbacks.
    void copyFrom(UICheckBox& other);
    void toggleByUser();

private:
    void applyHideEmptyRule();
    void setTextOn(UIElement* part, const std::string& text);

    std::unique_ptr<BasicHandlerList<UICheckBox*>> m_onChanged;
    // -1 unset (only during a build), 0 unchecked, 1 checked.
    std::int32_t m_checked = 0;
    UIElement* m_click = nullptr;            // "pClick"
    UIButton* m_box = nullptr;               // "bCheckBox"
    UIButton* m_check = nullptr;             // "bCheck"
    UIButton* m_text = nullptr;              // "bText"
    UIElement* m_commentPart = nullptr;      // "bComment"
    UIElement* m_selectBackground = nullptr; // "pSelectBackground"
    bool m_initiallyChecked = false;
    std::string m_label;
    std::string m_comment;
    bool m_hideEmptyComment = false;
};

} // namespace F2
