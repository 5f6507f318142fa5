#include "engine/ui/traderoom/UITabPanel.h"

#include "engine/base/Logger.h"
#include "engine/text/UString.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIFrame.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/TabRecord.h"

#include <vector>

namespace F2 {

namespace {

constexpr const char* kSeparatorClass = "separator";

// The elements between the clip and the strip, nearest the strip first.
std::vector<UIElement*> elementsBetween(UIElement* strip, UIElement* clip, UIElement* panel) {
    std::vector<UIElement*> between;
    for (UIElement* e = strip ? strip->parent() : nullptr; e && e != clip && e != panel; e = e->parent())
        between.push_back(e);
    return between;
}

// Handlers that take nothing, so that the frames let presses through to the pages.
void passPointerThrough(UIElement* element) {
    if (!element)
        return;
    UIElement::EventHandlers& events = element->events();
    events.click.set([](UIElement*) { return false; });
    events.press.set([](UIElement*, float, float) { return false; });
    events.release.set([](UIElement*, float, float) { return false; });
}

} // namespace

UITabPanel::UITabPanel() {
    m_kind = kKind;
    registerTrackedDrawing<UITabPanel>();
}

UITabPanel::~UITabPanel() = default;

AttributeRegistry& UITabPanel::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "titlesTemplate",
            [](UIElement* e, std::string_view v) {
                if (auto* panel = dynamic_cast<UITabPanel*>(e))
                    panel->setTitlesTemplate(std::string(v));
                return true;
            },
            [](UIElement* e) {
                auto* panel = dynamic_cast<UITabPanel*>(e);
                return panel ? panel->titlesTemplate() : std::string();
            });
        return created;
    }();
    return *table;
}

// The pages are the markup children, which come after the part step: the first update builds. Keyboard
// navigation asks the panel for its page in view.
void UITabPanel::registerClass() {
    static const bool done = [] {
        registerControlClass<UITabPanel>(kTag, attributeTable(), false);
        TabRecord::currentPageQuery() = [](const UIElement* element) -> UIElement* {
            const auto* panel = dynamic_cast<const UITabPanel*>(element);
            return panel && panel->currentElement() ? panel->currentElement()->page : nullptr;
        };
        return true;
    }();
    (void)done;
}

bool UITabPanel::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UITabPanel::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UITabPanel*>(this));
}

// A tab panel cannot be cloned: its pages are moved into the built parts, so no copy could show them. The
// refusal is logged and gives nothing, as views refuse it.
UIElement* UITabPanel::clone() {
    getLogger().error("UITabPanel::clone() is not implemented");
    return nullptr;
}

void UITabPanel::onUpdate() {
    if (!m_built && !m_templateMissing)
        build();
}

void UITabPanel::build() {
    if (templateName().empty())
        setTemplateName("tabpanel");
    UIBuilder* builder = UIBuilder::instance();
    if (!builder->hasTemplate(templateName())) {
        m_templateMissing = true;
        return;
    }
    const std::vector<UIElement*> pages = children();
    UILayout layout;
    layout.bind("pLoading", m_loading);
    layout.bind("pPanelsFrame", m_panelsFrame);
    layout.bind("pPanels", m_panels);
    layout.bind("pTitles", m_titles);
    layout.bind("pClipPanel", m_clipPanel);
    builder->applyTemplateRootStyle(templateName(), this);
    builder->buildTemplate(this, layout, templateName());
    // Built whatever the template held, so that its own elements are never taken for pages.
    m_built = true;
    if (!m_panels)
        return;

    if (heightMode() != SizeAuto) {
        for (UIElement* page : pages)
            page->setHeightMode(SizeFill);
        for (UIElement* part : {static_cast<UIElement*>(m_loading), m_panels,
                                static_cast<UIElement*>(m_panelsFrame), m_clipPanel}) {
            if (part)
                part->setHeightMode(SizeFill);
        }
    }
    passPointerThrough(m_loading);
    passPointerThrough(m_panelsFrame);
    for (auto& [page, shown] : m_presetVisibility) {
        if (std::find(pages.begin(), pages.end(), page) != pages.end())
            page->setVisible(shown);
    }
    m_presetVisibility.clear();

    std::size_t visiblePages = 0;
    for (UIElement* page : pages)
        visiblePages += page->isVisible() ? 1 : 0;
    for (UIElement* page : pages) {
        page->removeFromParent();
        UIElement* title = nullptr;
        if (m_titles) {
            UILayout titleLayout;
            titleLayout.setText("~" + m_titlesTemplate + "(" + page->text() + "){}");
            const std::size_t before = m_titles->childCount();
            builder->build(m_titles, titleLayout);
            title = m_titles->childCount() > before ? m_titles->lastChild() : nullptr;
        }
        if (title) {
            title->setVisible(page->isVisible());
            if (title->widthMode() == SizeFill && visiblePages > 0) {
                title->setWidthMode(SizeFixed);
                title->setPercentWidth(100.0f / static_cast<float>(visiblePages));
            }
            title->events().click.set([this, page](UIElement*) {
                selectPage(page, false);
                return true;
            });
        }
        page->setText(UString());
        page->setWidthMode(SizeFixed);
        page->setWidth(getWidth());
        page->setVerticalAlignment(AlignTop);
        page->setHorizontalAlignment(AlignFixed);
        m_panels->appendChild(page);
        auto element = std::make_shared<UITabPanelEl>(UITabPanelEl{page, title, page->isVisible()});
        m_elements[page] = element;
        if (!m_current) {
            m_current = element;
            if (page->heightMode() != SizeFill && m_clipPanel)
                m_clipPanel->setHeight(page->getHeight());
        }
    }
    if (m_current && m_panels->heightMode() != SizeFill && m_clipPanel) {
        const float w = m_clipPanel->getWidth();
        const float h = m_current->page->getHeight();
        for (UIElement* e : elementsBetween(m_panels, m_clipPanel, this)) {
            e->setWidthMode(SizeFixed);
            e->setHeightMode(SizeFixed);
            e->setSize(w, h);
        }
    }
    ThemeManager::instance()->applyStyle(this);
    // The separators of the new titles are placed by the panel's own layout.
    requestLayout(false, false);
    if (onSwitchStarted)
        onSwitchStarted(nullptr, m_current);
}

bool UITabPanel::selectPage(UIElement* page, bool immediate) {
    const auto found = m_elements.find(page);
    if (found == m_elements.end() || !found->second->selectable || found->second == m_current)
        return false;
    const Element entered = found->second;
    const Element left = m_current;
    const bool wasAnimated = m_animated;
    if (immediate)
        m_animated = false;
    stopElementAnimations(m_panels);
    if (m_animated) {
        for (auto& [candidate, element] : m_elements)
            candidate->setVisible(element == left || element == entered);
        m_panels->setX(left ? -left->page->getX() : 0.0f);
        if (onSwitchStarted)
            onSwitchStarted(left, entered);
        PositionAnimation slide(float(m_animationDuration), -page->getX(), m_panels->getY());
        slide.easing = easeOutCirc;
        slide.onFinish = [this, left, entered] {
            if (m_onSwitchFinished)
                m_onSwitchFinished(left, entered);
        };
        animate(slide, m_panels);
    } else {
        for (auto& [candidate, element] : m_elements)
            candidate->setVisible(element == entered);
        m_panels->setX(-page->getX());
        if (onSwitchStarted)
            onSwitchStarted(left, entered);
        if (m_onSwitchFinished)
            m_onSwitchFinished(left, entered);
    }
    if (onSwitch)
        onSwitch(left, entered);
    m_current = entered;
    fitClipToPage(false);
    m_animated = wasAnimated;
    return true;
}

void UITabPanel::fitClipToPage(bool immediate) {
    if (!m_panels || !m_clipPanel || !m_current || m_panels->heightMode() == SizeFill)
        return;
    const float height = m_current->page->getHeight();
    if (m_clipPanel->getHeight() == height)
        return;
    const bool animatedNow = m_animated && !immediate;
    const float width = m_clipPanel->getWidth();
    for (UIElement* e : elementsBetween(m_panels, m_clipPanel, this)) {
        stopElementAnimations(e);
        if (animatedNow)
            animate(ResizeAnimation(float(m_animationDuration), width, height), e);
        else
            e->setSize(width, height);
    }
    stopElementAnimations(m_clipPanel);
    if (animatedNow)
        animate(ResizeAnimation(float(m_animationDuration), width, height), m_clipPanel);
    else
        m_clipPanel->setSize(width, height);
}

void UITabPanel::afterLayout() {
    if (!m_titles)
        return;
    bool first = true;
    const float rowHeight = m_titles->height();
    for (UIElement* title : m_titles->children()) {
        if (!title->isVisible())
            continue;
        for (UIElement* separator : title->findAllByClass(kSeparatorClass)) {
            separator->setVisible(!first);
            first = false;
            const Margins margins = separator->getMargins();
            separator->setHeight(rowHeight - margins.top - margins.bottom);
        }
    }
}

} // namespace F2
