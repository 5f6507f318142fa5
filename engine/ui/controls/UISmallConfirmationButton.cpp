#include "engine/ui/controls/UISmallConfirmationButton.h"

#include "engine/renderer/MVTouchState.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/widgets/Hints.h"

namespace F2 {

namespace {

const bool g_registered = (UISmallConfirmationButton::registerClass(), true);

UISmallConfirmationButton* widgetOf(UIElement* element) {
    return static_cast<UISmallConfirmationButton*>(element);
}

// A fade of the element's opacity to the value; at its end the element is shown or hidden by it.
void fade(UIElement* element, float opacity, std::function<void()> onFinish) {
    element->stopAnimations();
    OpacityAnimation animation = OpacityAnimation::create(UISmallConfirmationButton::kFadeMs, opacity);
    animation.onFinish = std::move(onFinish);
    element->addAnimation(animation.build());
}

} // namespace

UISmallConfirmationButton::UISmallConfirmationButton() {
    registerTrackedDrawing<UISmallConfirmationButton>();
}

UISmallConfirmationButton::~UISmallConfirmationButton() = default;

AttributeRegistry& UISmallConfirmationButton::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "autoConfirm",
            [](UIElement* e, std::string_view v) {
                return widgetOf(e)->setAutoConfirm(stringToBool(v)), true;
            },
            [](UIElement* e) { return std::string(widgetOf(e)->autoConfirm() ? "true" : "false"); });
        return created;
    }();
    return *table;
}

void UISmallConfirmationButton::registerClass() {
    static const bool done =
        (registerControlClass<UISmallConfirmationButton>(kTag, attributeTable(), true), true);
    (void)done;
    (void)g_registered;
}

bool UISmallConfirmationButton::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UISmallConfirmationButton::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UISmallConfirmationButton*>(this));
}

// --- Parts
// ---------------------------------------------------------------------------------------------------------

void UISmallConfirmationButton::buildParts() {
    UILayout layout;
    layout.bind("pMainBtns", m_mainBtns);
    layout.bind("pConfirmBtns", m_confirmBtns);
    layout.bind("bBtn", m_btn);
    layout.bind("bBtnConfirm", m_btnConfirm);
    layout.bind("bBtnCancel", m_btnCancel);
    if (buildControlParts(*this, layout))
        wireParts();
}

void UISmallConfirmationButton::rebuildParts() {
    for (UIElement* child : children()) {
        child->removeFromParent();
        delete child;
    }
    buildParts();
}

// The confirm button has no handler of its own: the confirm panel that holds it takes the click.
void UISmallConfirmationButton::wireParts() {
    if (!hasParts())
        return;
    m_confirmBtns->setOpacity(0.0f);
    m_confirmBtns->setVisible(false);
    m_btn->events().click.set([this](UIElement*) { return mainClick(); });
    m_btnCancel->events().click.set([this](UIElement*) { return cancelClick(); });
    m_confirmBtns->events().click.set([this](UIElement*) { return confirmClick(); });
}

UIElement* UISmallConfirmationButton::clone() {
    auto* copy = new UISmallConfirmationButton();
    copy->copyPropertiesFrom(*this);
    copy->m_mainBtns = findPart<UIElement>(*copy, "pMainBtns");
    copy->m_confirmBtns = findPart<UIElement>(*copy, "pConfirmBtns");
    copy->m_btn = findPart<UIButton>(*copy, "bBtn");
    copy->m_btnConfirm = findPart<UIButton>(*copy, "bBtnConfirm");
    copy->m_btnCancel = findPart<UIButton>(*copy, "bBtnCancel");
    copy->wireParts();
    return copy;
}

// --- Clicks
// --------------------------------------------------------------------------------------------------------

bool UISmallConfirmationButton::mainClick() {
    if (fading())
        return true;
    if (m_autoConfirm)
        return onConfirm.empty() ? true : onConfirm.invokeAny(this);
    if (canShowConfirm && !canShowConfirm(this))
        return true;
    showConfirm();
    return true;
}

bool UISmallConfirmationButton::confirmClick() {
    if (fading())
        return true;
    hideConfirm();
    return onConfirm.empty() ? true : onConfirm.invokeAny(this);
}

bool UISmallConfirmationButton::cancelClick() {
    if (!fading())
        hideConfirm();
    return true;
}

void UISmallConfirmationButton::onFocusedPointerEvent(const Targets& targets, int, int kind) {
    // Only a press counts as a click elsewhere, not the pointer moving away.
    if (kind != PointerPress)
        return;
    for (const Target& target : targets) {
        if (target.element.refersTo(this))
            return;
    }
    if (MVTouchState::instance()->isHovered(this) || m_confirmState == Idle)
        return;
    removeFocus();
    if (m_btnCancel && !m_btnCancel->events().click.empty())
        hideConfirm();
}

// --- Fades
// ---------------------------------------------------------------------------------------------------------

void UISmallConfirmationButton::showConfirm() {
    if (m_confirmState != Idle || !hasParts())
        return;
    setFocus();
    m_confirmState = Showing;
    hideAllHints(false);
    m_mainBtns->setEnabled(false);
    m_mainBtns->leaveHover();
    m_confirmBtns->setVisible(true);
    m_confirmBtns->setEnabled(false);
    fade(m_confirmBtns, 1.0f, [this] {
        m_confirmState = Shown;
        m_confirmBtns->setEnabled(true);
    });
    fade(m_mainBtns, 0.0f, [this] { m_mainBtns->setVisible(false); });
}

void UISmallConfirmationButton::hideConfirm() {
    if (m_confirmState != Shown || !hasParts())
        return;
    m_confirmState = Hiding;
    hideAllHints(false);
    removeFocus();
    m_confirmBtns->setEnabled(false);
    m_confirmBtns->leaveHover();
    m_mainBtns->setVisible(true);
    m_mainBtns->setEnabled(false);
    fade(m_mainBtns, 1.0f, [this] {
        m_confirmState = Idle;
        m_mainBtns->setEnabled(true);
    });
    fade(m_confirmBtns, 0.0f, [this] { m_confirmBtns->setVisible(false); });
}

void UISmallConfirmationButton::resetToMain() {
    // The running fades complete first: their end actions would otherwise undo the reset.
    finishAnimationsRecursive();
    m_confirmState = Idle;
    if (!hasParts())
        return;
    m_confirmBtns->setOpacity(0.0f);
    m_confirmBtns->setVisible(false);
    m_mainBtns->setOpacity(1.0f);
    m_mainBtns->setVisible(true);
    m_mainBtns->setEnabled(true);
}

void UISmallConfirmationButton::setAutoConfirm(bool value) {
    m_autoConfirm = value;
    if (value && m_confirmState != Idle)
        resetToMain();
}

} // namespace F2
