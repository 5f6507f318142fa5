#pragma once

#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/element/HandlerList.h"

#include <cstdint>
#include <functional>

namespace F2 {

// The compact confirmation button of the portfolio's rows and headers (markup "smallConfirmationButton";
// the markup always names its template): a click on the small main button cross-fades to a panel with a
// confirm and a cancel button; a click on the confirm panel fades back and runs the confirmation handlers.
// With automatic confirmation the first click confirms. While a fade runs both faces are disabled.
class UISmallConfirmationButton : public UIControl {
public:
    static constexpr const char* kTag = "smallConfirmationButton";
    enum ConfirmState : std::uint8_t { Idle = 0, Showing = 1, Shown = 2, Hiding = 3 };
    static constexpr float kFadeMs = 200.0f;

    UISmallConfirmationButton();
    ~UISmallConfirmationButton() override;
    static void registerClass();
    // "autoConfirm".
    static AttributeRegistry& attributeTable();

    // Asked with the widget before the confirm panel is shown; false keeps the main face.
    std::function<bool(UISmallConfirmationButton*)> canShowConfirm;
    // The confirmation handlers.
    BasicHandlerList<UISmallConfirmationButton*> onConfirm;

    std::uint8_t confirmState() const { return m_confirmState; }
    // Switching it on in any state but idle puts the widget back on its main face at once.
    void setAutoConfirm(bool value);
    bool autoConfirm() const { return m_autoConfirm; }
    // Puts the widget back on its main face at once: running fades complete and the main face is shown,
    // enabled and opaque.
    void resetToMain();
    // The fades: to the confirm panel (from idle only) and back (from the shown confirm panel only).
    void showConfirm();
    void hideConfirm();

    UIElement* mainPanel() const { return m_mainBtns; }
    UIElement* confirmPanel() const { return m_confirmBtns; }
    UIButton* mainButton() const { return m_btn; }
    UIButton* confirmButton() const { return m_btnConfirm; }
    UIButton* cancelButton() const { return m_btnCancel; }

    void onFocusedPointerEvent(const Targets& targets, int button, int kind) override;
    UIElement* clone() override;
    void buildParts() override;
    // Destroys every child at once, then builds the parts again.
    void rebuildParts() override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    void wireParts();
    bool hasParts() const { return m_mainBtns && m_confirmBtns && m_btn && m_btnConfirm && m_btnCancel; }
    bool fading() const { return m_confirmState == Showing || m_confirmState == Hiding; }
    bool mainClick();
    bool confirmClick();
    bool cancelClick();

    UIElement* m_mainBtns = nullptr;    // part "pMainBtns"
    UIElement* m_confirmBtns = nullptr; // part "pConfirmBtns"
    UIButton* m_btn = nullptr;          // part "bBtn"
    UIButton* m_btnConfirm = nullptr;   // part "bBtnConfirm"
    UIButton* m_btnCancel = nullptr;    // part "bBtnCancel"
    std::uint8_t m_confirmState = Idle;
    bool m_autoConfirm = false;
};

} // namespace F2
