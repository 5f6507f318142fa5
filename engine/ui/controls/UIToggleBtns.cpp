#include "engine/ui/controls/UIToggleBtns.h"

#include "engine/text/StringUtils.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/themes/ThemeManager.h"

#include <fmt/format.h>

namespace F2 {

namespace {

// The key under which a button's own hover and release styling is registered; a selected button drops it.
constexpr std::int32_t kHoverStylingKey = 6;

const bool g_registered = (UIToggleBtns::registerClass(), true);

UIToggleBtns* groupOf(UIElement* element) {
    return static_cast<UIToggleBtns*>(element);
}

// Runs the task on the next frame while the element lives.
void onNextFrame(UIElement* element, std::function<void()> task) {
    UIEnvironment::current().postDelayed(
        [ref = element->ref(), task = std::move(task)] {
            if (ref.get())
                task();
        },
        0);
}

} // namespace

UIToggleBtns::UIToggleBtns() {
    registerTrackedDrawing<UIToggleBtns>();
    setTemplateName("toggle_btns");
}

UIToggleBtns::~UIToggleBtns() = default;

AttributeRegistry& UIToggleBtns::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "selectedId",
            [](UIElement* e, std::string_view v) {
                groupOf(e)->setSelectedIdValue(stringToInt(std::string(v).c_str()));
                return true;
            },
            [](UIElement* e) { return fmt::format("{}", groupOf(e)->selectedId()); });
        return created;
    }();
    return *table;
}

void UIToggleBtns::registerClass() {
    static const bool done = (registerControlClass<UIToggleBtns>(kTag, attributeTable(), true), true);
    (void)done;
    (void)g_registered;
}

bool UIToggleBtns::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIToggleBtns::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIToggleBtns*>(this));
}

void UIToggleBtns::buildParts() {
    // The markup reader builds the parts before it reads the widget's children: the buttons are there on
    // the next frame.
    onNextFrame(this, [this] { build(); });
}

void UIToggleBtns::build() {
    UIBuilder* builder = UIBuilder::instance();
    if (!builder->hasTemplate(templateName()))
        return;
    builder->applyTemplateRootStyle(templateName(), this);
    m_buttons = children();
    UILayout layout;
    layout.bind("pBtns", m_btns);
    layout.bind("pSelectBg", m_selectBg);
    builder->buildTemplate(this, layout, templateName());
    if (m_buttons.empty())
        return;
    for (UIElement* button : m_buttons)
        queueHookup(button);
    if (m_selectedButton && m_selectBg) {
        m_selectBg->setX(offsetOf(m_selectedButton));
        m_selectBg->setWidth(m_selectedButton->getWidth());
    }
    ThemeManager::instance()->applyStyle(this);
}

void UIToggleBtns::queueHookup(UIElement* button) {
    if (!button)
        return;
    onNextFrame(this, [this, ref = button->ref()] {
        if (UIElement* live = ref.get())
            hookUp(live);
    });
}

void UIToggleBtns::hookUp(UIElement* button) {
    if (!m_btns)
        return;
    const auto index = static_cast<std::int32_t>(m_btns->childCount());
    m_btns->addChild(button);
    button->events().click.assign(kClickKey, [this, button, index](UIElement*) {
        select(button, index, true, false);
        return false;
    });
    if (index == m_selectedId)
        select(button, index, true, true);
}

void UIToggleBtns::addButton(UIElement* button) {
    queueHookup(button);
}

void UIToggleBtns::select(UIElement* button, std::int32_t index, bool notify, bool force) {
    if (index == m_selectedId && m_selectedButton && !force)
        return;
    moveSelection(button, index);
    if (notify)
        onSelect.invoke(button);
}

void UIToggleBtns::setSelectedIndex(std::int32_t index) {
    if (m_buttons.empty()) {
        m_selectedId = index;
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= m_buttons.size())
        return;
    moveSelection(m_buttons[static_cast<std::size_t>(index)], index);
}

void UIToggleBtns::moveSelection(UIElement* button, std::int32_t index) {
    ThemeManager* themes = ThemeManager::instance();
    if (UIElement* previous = m_selectedButton) {
        previous->setStyleClass("toggle_btn");
        previous->leaveHover();
        previous->setClass("clickable");
        themes->applyStyle(previous);
    }
    button->clearStyleClasses();
    themes->applyStyle(this);
    slideBackgroundTo(button);
    m_selectedButton = button;
    button->setClass("");
    button->leaveHover();
    if (UIElement::EventHandlers* events = button->eventsIfAny()) {
        events->release.remove(kHoverStylingKey);
        events->pointerEnter.remove(kHoverStylingKey);
        events->pointerLeave.remove(kHoverStylingKey);
    }
    themes->applyStyle(button);
    button->setOpacity(1.0f);
    m_selectedId = index;
}

float UIToggleBtns::offsetOf(UIElement* button) {
    return button->getGlobalX() - getGlobalX();
}

void UIToggleBtns::slideBackgroundTo(UIElement* button) {
    if (!m_selectBg)
        return;
    m_selectBg->stopAnimations();
    PositionAnimation slide(kSlideMs, offsetOf(button), 0.0f);
    slide.from = {m_selectBg->getX(), 0.0f, true};
    ResizeAnimation resize(kSlideMs, button->getWidth());
    resize.widthFrom = m_selectBg->getWidth();
    m_selectBg->addAnimation(slide.build());
    m_selectBg->addAnimation(resize.build());
}

void UIToggleBtns::layoutUpdated() {
    if (!m_selectedButton || !m_selectBg || m_selectBg->hasAnimationGroup())
        return;
    m_selectBg->setX(offsetOf(m_selectedButton));
    m_selectBg->setWidth(m_selectedButton->getWidth());
}

UIElement* UIToggleBtns::clone() {
    auto* copy = new UIToggleBtns();
    copy->copyPropertiesFrom(*this);
    copy->m_selectedId = m_selectedId;
    UIElement* row = copy->findChild("pBtns");
    UIElement* background = copy->findChild("pSelectBg");
    if (!row || !background) {
        // Not built yet: the copied children are the buttons.
        copy->build();
        return copy;
    }
    // A built group: the copies of the parts stay, and the copied buttons are hooked up again in their order.
    copy->m_btns = row;
    copy->m_selectBg = background;
    copy->m_buttons = row->children();
    for (UIElement* button : copy->m_buttons) {
        button->removeFromParent();
        copy->queueHookup(button);
    }
    return copy;
}

} // namespace F2
