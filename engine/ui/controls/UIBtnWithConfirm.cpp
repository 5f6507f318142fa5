#include "engine/ui/controls/UIBtnWithConfirm.h"

#include "engine/renderer/MVTouchState.h"
#include "engine/text/StringUtils.h"
#include "engine/text/UString.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/themes/ThemeManager.h"

namespace F2 {

namespace {

constexpr float kFadeMs = 1.0f;
constexpr float kMainFaceAngle = 0.0f;
constexpr float kEdgeOnAngle = 90.0f;
constexpr float kConfirmHiddenAngle = 270.0f;
constexpr float kConfirmShownAngle = 360.0f;

const bool g_registered = (UIBtnWithConfirm::registerClass(), true);

UIBtnWithConfirm* widgetOf(UIElement* element) {
    return static_cast<UIBtnWithConfirm*>(element);
}

// An animation of the element's X angle from where it is, optionally delayed, with an end action.
void rotate(UIElement* element, float angle, float delayMs, std::function<void()> onFinish = nullptr) {
    RotationAnimation turn = RotationAnimation::aboutX(UIBtnWithConfirm::kTurnMs, angle);
    turn.delay = delayMs;
    turn.onFinish = std::move(onFinish);
    element->addAnimation(turn.build());
}

// A fade from transparent to opaque after the delay; it shows a hidden element when it starts.
void fadeIn(UIElement* element, float delayMs, std::function<void()> onFinish = nullptr) {
    AlphaAnimation fade(kFadeMs, 1.0f);
    fade.from = 0.0f;
    fade.delay = delayMs;
    fade.onFinish = std::move(onFinish);
    element->addAnimation(fade.build());
}

} // namespace

UIBtnWithConfirm::UIBtnWithConfirm() {
    registerTrackedDrawing<UIBtnWithConfirm>();
    setTemplateName("btn_with_confirm");
}

UIBtnWithConfirm::~UIBtnWithConfirm() = default;

AttributeRegistry& UIBtnWithConfirm::attributeTable() {
    static AttributeRegistry* table = [] {
        using E = UIElement*;
        using V = std::string_view;
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "keyConfirm", [](E e, V v) { return widgetOf(e)->setKeyConfirm(std::string(v)), true; },
            [](E e) { return widgetOf(e)->keyConfirm(); });
        created->registerAttribute(
            "btnText", [](E e, V v) { return widgetOf(e)->setBtnText(std::string(v)), true; },
            [](E e) { return widgetOf(e)->text(); });
        created->registerAttribute(
            "classConfirm", [](E e, V v) { return widgetOf(e)->setClassConfirm(std::string(v)), true; },
            [](E e) { return widgetOf(e)->classConfirm(); });
        created->registerAttribute(
            "autoConfirm", [](E e, V v) { return widgetOf(e)->setAutoConfirm(stringToBool(v)), true; },
            [](E e) { return std::string(widgetOf(e)->autoConfirm() ? "true" : "false"); });
        return created;
    }();
    return *table;
}

void UIBtnWithConfirm::registerClass() {
    static const bool done = (registerControlClass<UIBtnWithConfirm>(kTag, attributeTable(), true), true);
    (void)done;
    (void)g_registered;
}

bool UIBtnWithConfirm::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIBtnWithConfirm::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIBtnWithConfirm*>(this));
}

// --- Parts
// ---------------------------------------------------------------------------------------------------------

void UIBtnWithConfirm::buildParts() {
    UILayout layout;
    layout.bind("pMainBtns", m_mainBtns);
    layout.bind("pButtons", m_buttons);
    layout.bind("bBtn", m_btn);
    layout.bind("pConfirmBtns", m_confirmBtns);
    layout.bind("bBtnLabel", m_btnLabel);
    layout.bind("bBtnCancel", m_btnCancel);
    layout.bind("bBtnConfirm", m_btnConfirm);
    layout.bind("bBtnConfirmLabel", m_btnConfirmLabel);
    layout.bind("bSettings", m_settings);
    layout.bind("bSettingsIndicator", m_settingsIndicator);
    if (buildControlParts(*this, layout))
        wireParts();
}

// Every template of the widget has the six parts used here; a template without them leaves it unwired.
void UIBtnWithConfirm::wireParts() {
    if (!m_btnLabel || !m_btnConfirmLabel || !m_btnConfirm || !m_settings || !m_btn || !m_btnCancel)
        return;
    ThemeManager* themes = ThemeManager::instance();
    m_btnLabel->setTextLocKey(textLocKey());
    m_btnConfirmLabel->setTextLocKey(m_keyConfirm);
    m_btnConfirm->setClass("bigbtn");
    themes->applyStyle(m_btnConfirm);
    m_btnConfirm->setClassString(m_classConfirm);
    themes->applyStyle(this);
    m_btnConfirm->events().click.set([this](UIElement*) { return confirmClick(); });
    m_settings->events().click.set([this](UIElement* clicked) { return settingsClick(clicked); });
    m_btn->events().click.set([this](UIElement*) { return showConfirm(); });
    m_btnCancel->events().click.set([this](UIElement*) { return cancelClick(); });
}

UIElement* UIBtnWithConfirm::clone() {
    auto* copy = new UIBtnWithConfirm();
    copy->copyFrom(*this);
    return copy;
}

void UIBtnWithConfirm::copyFrom(UIBtnWithConfirm& other) {
    copyPropertiesFrom(other);
    m_keyConfirm = other.m_keyConfirm;
    m_classConfirm = other.m_classConfirm;
    m_mainBtns = findPart<UIElement>(*this, "pMainBtns");
    m_buttons = findPart<UIElement>(*this, "pButtons");
    m_btn = findPart<UIButton>(*this, "bBtn");
    m_confirmBtns = findPart<UIElement>(*this, "pConfirmBtns");
    m_btnLabel = findPart<UIButton>(*this, "bBtnLabel");
    m_btnCancel = findPart<UIButton>(*this, "bBtnCancel");
    m_btnConfirm = findPart<UIButton>(*this, "bBtnConfirm");
    m_btnConfirmLabel = findPart<UIButton>(*this, "bBtnConfirmLabel");
    m_settings = findPart<UIElement>(*this, "bSettings");
    m_settingsIndicator = findPart<UIButton>(*this, "bSettingsIndicator");
    wireParts();
}

// --- Texts, classes and settings
// --------------------------------------------------------------------------------------------------

std::string UIBtnWithConfirm::text() {
    return m_btnLabel ? m_btnLabel->text() : std::string();
}

void UIBtnWithConfirm::setBtnText(const std::string& text) {
    if (m_btnLabel)
        m_btnLabel->setText(UString::fromUtf8(text));
}

void UIBtnWithConfirm::setBtnTextLocKey(const std::string& key) {
    if (m_btnLabel)
        m_btnLabel->setTextLocKey(key);
}

void UIBtnWithConfirm::setClassConfirm(const std::string& name) {
    if (name == m_classConfirm)
        return;
    m_classConfirm = name;
    if (!m_btnConfirm)
        return;
    const float alpha = m_btnConfirm->alpha();
    m_btnConfirm->setClassString(name);
    ThemeManager::instance()->applyStyle(m_btnConfirm);
    m_btnConfirm->setAlpha(alpha);
}

bool UIBtnWithConfirm::setSettingsVisible(bool visible) {
    if (!m_settings)
        return false;
    m_settings->setVisible(visible);
    return true;
}

bool UIBtnWithConfirm::setSettingsIndicatorVisible(bool visible) {
    if (!m_settingsIndicator)
        return false;
    m_settingsIndicator->setVisible(visible);
    return true;
}

bool UIBtnWithConfirm::isSettingsVisible() const {
    return m_settings && m_settings->isVisible();
}

// --- Turning over
// ----------------------------------------------------------------------------------------------------------

bool UIBtnWithConfirm::showConfirm() {
    if (m_confirmState == Flipping)
        return true;
    if (m_autoConfirm)
        return m_btnConfirm && m_btnConfirm->events().click.invokeAny(m_btnConfirm);
    if (!m_btn || !m_confirmBtns)
        return true;
    ThemeManager* themes = ThemeManager::instance();
    m_btn->stopAnimations();
    rotate(m_btn, kEdgeOnAngle, 0.0f, [this, themes] {
        m_btn->setVisible(false);
        themes->applyStyle(this);
    });
    if (m_settings && m_settings->isVisible()) {
        m_settings->stopAnimations();
        rotate(m_settings, kEdgeOnAngle, 0.0f, [this, themes] { themes->applyStyle(this); });
    }
    m_confirmBtns->stopAnimations();
    fadeIn(m_confirmBtns, kFaceSwapDelayMs);
    rotate(m_confirmBtns, kConfirmShownAngle, kTurnMs, [this] { m_confirmState = ConfirmShown; });
    if (m_focusOnShow)
        setFocus();
    m_confirmState = Flipping;
    m_onShowConfirm();
    return true;
}

void UIBtnWithConfirm::hideConfirm() {
    if (!m_btn || !m_confirmBtns)
        return;
    ThemeManager* themes = ThemeManager::instance();
    m_confirmBtns->stopAnimations();
    rotate(m_confirmBtns, kConfirmHiddenAngle, 0.0f, [this, themes] {
        m_confirmBtns->setVisible(false);
        themes->applyStyle(this);
    });
    m_btn->stopAnimations();
    fadeIn(m_btn, kFaceSwapDelayMs, [this] { m_confirmState = Idle; });
    if (m_settings && m_settings->isVisible()) {
        m_settings->stopAnimations();
        fadeIn(m_settings, kFaceSwapDelayMs);
        rotate(m_settings, kMainFaceAngle, kTurnMs);
    }
    rotate(m_btn, kMainFaceAngle, kTurnMs);
    if (m_confirmState == ConfirmShown)
        removeFocus();
    m_confirmState = Flipping;
    m_onHideConfirm();
}

void UIBtnWithConfirm::turnBack(bool immediately) {
    if (m_btnCancel && !m_btnCancel->events().click.empty()) {
        hideConfirm();
        if (immediately)
            finishAnimationsRecursive();
    } else {
        removeFocus();
    }
}

void UIBtnWithConfirm::cancelConfirm(bool immediately) {
    turnBack(immediately);
}

void UIBtnWithConfirm::setAutoConfirm(bool value) {
    m_autoConfirm = value;
    if (value && m_confirmState != Idle)
        turnBack(true);
}

bool UIBtnWithConfirm::confirmClick() {
    if (m_confirmState != Flipping) {
        if (m_onConfirm)
            m_onConfirm(this);
        turnBack(true);
    }
    return true;
}

bool UIBtnWithConfirm::settingsClick(UIElement* clicked) {
    if (m_confirmState != Flipping) {
        if (m_onSettings)
            m_onSettings(clicked);
        turnBack(true);
    }
    return true;
}

bool UIBtnWithConfirm::cancelClick() {
    if (m_confirmState != Flipping)
        hideConfirm();
    return true;
}

// A press anywhere outside the widget turns it back (the widget holds the focus while it shows the confirm
// face). Only presses count: moving the pointer away is not a click elsewhere.
void UIBtnWithConfirm::onFocusedPointerEvent(const Targets& targets, int, int kind) {
    if (kind != PointerPress)
        return;
    for (const Target& target : targets) {
        if (target.element.refersTo(this))
            return;
    }
    if (!MVTouchState::instance()->isHovered(this) && m_confirmState != Idle) {
        removeFocus();
        cancelConfirm(true);
    }
}

} // namespace F2
