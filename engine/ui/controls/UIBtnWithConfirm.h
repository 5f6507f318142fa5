#pragma once

#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"

#include <cstdint>
#include <functional>
#include <string>

namespace F2 {

// A button for actions that need a second click (markup "btnWithConfirm", template "btn_with_confirm" and
// its variants): a click on the main button turns the widget over about its horizontal axis to a confirm
// face with a confirm and a cancel button; the owner's action runs only on the confirm button. Cancel, a
// press anywhere else or switching automatic confirmation on turns it back; with automatic confirmation the
// main button confirms at once.
class UIBtnWithConfirm : public UIControl {
public:
    static constexpr const char* kTag = "btnWithConfirm";
    enum ConfirmState : std::int32_t { Idle = 0, Flipping = 1, ConfirmShown = 2 };
    static constexpr float kTurnMs = 200.0f;
    static constexpr float kFaceSwapDelayMs = 100.0f;

    UIBtnWithConfirm();
    ~UIBtnWithConfirm() override;
    static void registerClass();
    // "keyConfirm", "btnText", "classConfirm", "autoConfirm".
    static AttributeRegistry& attributeTable();

    bool isConfirmShown() const { return m_confirmState == ConfirmShown; }
    std::int32_t confirmState() const { return m_confirmState; }
    // Turns the widget back to its main face, with the animations completed at once when asked.
    void cancelConfirm(bool immediately);
    // Switching it on while the confirm face shows (or turns) turns the widget back at once.
    void setAutoConfirm(bool value);
    bool autoConfirm() const { return m_autoConfirm; }
    void setOnConfirm(std::function<void(UIBtnWithConfirm*)> callback) { m_onConfirm = std::move(callback); }
    void setOnSettings(std::function<void(UIElement*)> callback) { m_onSettings = std::move(callback); }
    void setOnShowConfirm(std::function<void()> callback) { m_onShowConfirm = std::move(callback); }
    void setOnHideConfirm(std::function<void()> callback) { m_onHideConfirm = std::move(callback); }
    // The main label's text (UTF-8).
    void setBtnText(const std::string& text);
    void setBtnTextLocKey(const std::string& key);
    // The confirm button's class; restyling it keeps its alpha.
    void setClassConfirm(const std::string& name);
    const std::string& classConfirm() const { return m_classConfirm; }
    // The confirm label's localisation key, given to it when the parts are wired.
    void setKeyConfirm(std::string key) { m_keyConfirm = std::move(key); }
    const std::string& keyConfirm() const { return m_keyConfirm; }
    // Whether the widget takes the input focus when it turns to the confirm face.
    void setFocusOnShow(bool value) { m_focusOnShow = value; }
    // False, changing nothing, without the part.
    bool setSettingsVisible(bool visible);
    bool setSettingsIndicatorVisible(bool visible);
    bool isSettingsVisible() const;

    UIButton* mainButton() const { return m_btn; }
    UIElement* buttonsPanel() const { return m_buttons; }
    UIButton* mainLabel() const { return m_btnLabel; }
    UIElement* mainPanel() const { return m_mainBtns; }
    UIElement* confirmPanel() const { return m_confirmBtns; }
    UIButton* confirmButton() const { return m_btnConfirm; }
    UIButton* confirmLabel() const { return m_btnConfirmLabel; }
    UIButton* cancelButton() const { return m_btnCancel; }
    UIElement* settingsButton() const { return m_settings; }

    // The click of the main button: turns to the confirm face (or confirms in automatic mode); a click while
    // the widget turns is ignored.
    bool showConfirm();
    // Turns back to the main face, animated.
    void hideConfirm();

    std::string text() override;
    void onFocusedPointerEvent(const Targets& targets, int button, int kind) override;
    UIElement* clone() override;
    void copyFrom(UIBtnWithConfirm& other);
    void buildParts() override;
    // Builds again without removing the children it has.
    void rebuildParts() override { buildParts(); }
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    void wireParts();
    void turnBack(bool immediately);
    bool confirmClick();
    bool settingsClick(UIElement* clicked);
    bool cancelClick();

    std::string m_keyConfirm;
    std::string m_classConfirm;
    UIElement* m_mainBtns = nullptr;         // part "pMainBtns"
    UIElement* m_buttons = nullptr;          // part "pButtons"
    UIButton* m_btn = nullptr;               // part "bBtn"
    UIElement* m_confirmBtns = nullptr;      // part "pConfirmBtns"
    UIButton* m_btnLabel = nullptr;          // part "bBtnLabel"
    UIButton* m_btnCancel = nullptr;         // part "bBtnCancel"
    UIButton* m_btnConfirm = nullptr;        // part "bBtnConfirm"
    UIButton* m_btnConfirmLabel = nullptr;   // part "bBtnConfirmLabel"
    UIElement* m_settings = nullptr;         // part "bSettings"
    UIButton* m_settingsIndicator = nullptr; // part "bSettingsIndicator"
    bool m_focusOnShow = true;
    std::int32_t m_confirmState = Idle;
    std::function<void(UIBtnWithConfirm*)> m_onConfirm;
    std::function<void(UIElement*)> m_onSettings;
    std::function<void()> m_onShowConfirm = [] {};
    std::function<void()> m_onHideConfirm = [] {};
    bool m_autoConfirm = false;
};

} // namespace F2
