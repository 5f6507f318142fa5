#include "engine/ui/traderoom/UITabControl.h"

#include "engine/text/StringUtils.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/themes/ThemeManager.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr const char* kUnderlineClass = "tabcontrol_title_underline";
constexpr const char* kSeparatorClass = "separator";

UITabControl* asTabControl(UIElement* element) {
    return dynamic_cast<UITabControl*>(element);
}

bool visible(const UIElement* element) {
    return element && element->isVisible();
}

// The element's position in the coordinates of one of its ancestors; inside a layout pass, as laid out so
// far.
std::pair<float, float> offsetIn(UIElement* element, UIElement* ancestor, bool inLayout = false) {
    float x = 0.0f, y = 0.0f;
    for (UIElement* e = element; e && e != ancestor; e = e->parent()) {
        x += inLayout ? e->x() : e->getX();
        y += inLayout ? e->y() : e->getY();
    }
    return {x, y};
}

std::vector<std::string> splitAtComma(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        pieces.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return pieces;
        start = comma + 1;
    }
}

std::string trimmed(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

template <void (UITabControl::*Set)(bool)> bool setFlagAttribute(UIElement* e, std::string_view v) {
    if (auto* tabs = asTabControl(e))
        (tabs->*Set)(stringToBool(v));
    return true;
}

template <bool (UITabControl::*Get)() const> std::string getFlagAttribute(UIElement* e) {
    auto* tabs = asTabControl(e);
    return tabs && (tabs->*Get)() ? "true" : "false";
}

template <void (UITabControl::*Set)(std::string_view)>
bool setTextAttribute(UIElement* e, std::string_view v) {
    if (auto* tabs = asTabControl(e))
        (tabs->*Set)(v);
    return true;
}

std::string noText(UIElement*) {
    return {};
}

} // namespace

UITabControl::UITabControl() {
    m_kind = 12;
    registerTrackedDrawing<UITabControl>();
}

UITabControl::~UITabControl() = default;

AttributeRegistry& UITabControl::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "tabSelect",
            [](UIElement* e, std::string_view v) {
                if (auto* tabs = asTabControl(e))
                    tabs->selectTab(
                        static_cast<std::uint32_t>(std::strtoul(std::string(v).c_str(), nullptr, 10)), false);
                return true;
            },
            [](UIElement* e) {
                auto* tabs = asTabControl(e);
                return tabs ? fmt::format("{}", tabs->currentIndex()) : std::string();
            });
        created->registerAttribute("tabFixPanel", &setFlagAttribute<&UITabControl::setFixPanel>,
                                   &getFlagAttribute<&UITabControl::fixPanelWidth>);
        created->registerAttribute("tabWidths", &setTextAttribute<&UITabControl::setTabWidths>, &noText);
        created->registerAttribute("tabHover", &setFlagAttribute<&UITabControl::setHoverTitles>,
                                   &getFlagAttribute<&UITabControl::hoverTitles>);
        created->registerAttribute("tabTitleStyles", &setTextAttribute<&UITabControl::setTitleStyles>,
                                   &noText);
        return created;
    }();
    return *table;
}

// The tabs are the markup children, which come after the part step: the first update builds.
void UITabControl::registerClass() {
    static const bool done = (registerControlClass<UITabControl>(kTag, attributeTable(), false), true);
    (void)done;
}

bool UITabControl::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UITabControl::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UITabControl*>(this));
}

void UITabControl::setTabWidths(std::string_view text) {
    m_tabWidths.clear();
    parseTabWidths(text);
}

void UITabControl::parseTabWidths(std::string_view text) {
    for (std::string piece : splitAtComma(text)) {
        piece = trimmed(std::move(piece));
        const bool percent = !piece.empty() && piece.back() == '%';
        if (percent)
            piece.pop_back();
        if (piece == "auto") {
            m_tabWidths.push_back(0.0f);
            continue;
        }
        const float value = stringToFloat(piece.c_str());
        m_tabWidths.push_back(percent ? -value : value);
    }
}

void UITabControl::setTitleStyles(std::string_view text) {
    const std::vector<std::string> pieces = splitAtComma(text);
    std::string* targets[] = {&m_titleStyle, &m_activeTitleStyle, &m_disabledTitleStyle};
    for (std::size_t i = 0; i < pieces.size() && i < 3; ++i)
        *targets[i] = pieces[i];
}

bool UITabControl::addTab(UIElement* panel, float width) {
    if (!panel || m_built)
        return false;
    appendChild(panel);
    if (width != kNoWidth)
        m_tabWidths.push_back(width);
    return true;
}

bool UITabControl::addTab(UIElement* title, UIElement* panel, float width) {
    if (!title)
        return addTab(panel, width);
    if (!panel || m_built)
        return false;
    UIElement* item = buildInline(this, "~tabcontrol_empty_item(){}");
    UIElement* titleSlot = item ? item->findChild("title") : nullptr;
    UIElement* body = item ? item->findChild("body") : nullptr;
    if (!titleSlot || !body)
        return false;
    titleSlot->appendChild(title);
    body->appendChild(panel);
    if (width != kNoWidth)
        m_tabWidths.push_back(width);
    return true;
}

UIElement* UITabControl::buildInline(UIElement* parent, const std::string& text) {
    const std::size_t before = parent->childCount();
    UILayout layout;
    layout.setText(text);
    UIBuilder::instance()->build(parent, layout);
    return parent->childCount() > before ? parent->lastChild() : nullptr;
}

void UITabControl::deriveTemplateNames() {
    if (templateName().empty())
        setTemplateName("top,horizontal,horizontal");
    if (m_titleStyle.empty())
        m_titleStyle = "tab_color_style";
    if (m_activeTitleStyle.empty())
        m_activeTitleStyle = "tab_color_active_style";
    if (m_disabledTitleStyle.empty())
        m_disabledTitleStyle = "tab_color_disabled_style";
    const std::vector<std::string> pieces = splitAtComma(templateName());
    m_layoutTemplate = "tabcontrol_" + pieces[0];
    if (pieces.size() > 1) {
        m_titleTemplate = pieces[1] == "custom" ? std::string() : "tabcontrol_title_" + pieces[1];
    } else if (m_layoutTemplate.find("_top") != std::string::npos ||
               m_layoutTemplate.find("_bottom") != std::string::npos) {
        m_titleTemplate = "tabcontrol_title_horizontal";
    } else if (m_layoutTemplate.find("_left") != std::string::npos ||
               m_layoutTemplate.find("_right") != std::string::npos) {
        m_titleTemplate = "tabcontrol_title_vertical";
    } else {
        m_titleTemplate = "tabcontrol_title_none";
    }
    if (pieces.size() > 2)
        m_separatorTemplate = "tabcontrol_title_separator_" + pieces[2];
    else if (m_titleTemplate.find("_horizontal") != std::string::npos)
        m_separatorTemplate = "tabcontrol_title_separator_horizontal";
    else if (m_titleTemplate.find("_vertical") != std::string::npos)
        m_separatorTemplate = "tabcontrol_title_separator_vertical";
    else
        m_separatorTemplate.clear();
}

void UITabControl::onUpdate() {
    if (!m_built && !m_buildFailed)
        build();
}

void UITabControl::build() {
    deriveTemplateNames();
    std::vector<UIElement*> sources = children();
    for (UIElement* source : sources)
        source->removeFromParent();
    // Sources that do not become tabs, and every source when the layout cannot be built, go with the frame.
    const auto dropSources = [&sources] {
        for (UIElement* source : sources) {
            if (source)
                source->deleteLater();
        }
    };

    UIBuilder* builder = UIBuilder::instance();
    if (builder->hasTemplate(m_layoutTemplate)) {
        UILayout layout;
        layout.bind("pTitlesPanel", m_titlesPanel);
        layout.bind("pTitles", m_titles);
        layout.bind("pSeparatorPanel", m_separatorPanel);
        layout.bind("pPanels", m_panels);
        layout.bind("pClipPanel", m_clipPanel);
        layout.bind("pPanelsFrame", m_panelsFrame);
        builder->applyTemplateRootStyle(m_layoutTemplate, this);
        builder->buildTemplate(this, layout, m_layoutTemplate);
    }
    if (childCount() == 0 || !m_titles || !m_clipPanel || !m_panels) {
        m_buildFailed = true;
        dropSources();
        return;
    }
    if (m_titlesPanel) {
        m_titlesPanelModes = {m_titlesPanel->widthMode(), m_titlesPanel->heightMode()};
        m_titlesPanel->setClipChildren(true);
    }
    if (m_panelsFrame)
        m_panelsFrameModes = {m_panelsFrame->widthMode(), m_panelsFrame->heightMode()};
    m_clipPanelModes = {m_clipPanel->widthMode(), m_clipPanel->heightMode()};

    UIElement* first = firstChild();
    const bool titlesFirst = first == m_titles || m_titles->parent() == first;
    switch (contentAlign()) {
    case ContentStackVertical:
        m_layoutKind = titlesFirst ? LayoutTop : LayoutBottom;
        break;
    case ContentStackHorizontal:
        m_layoutKind = titlesFirst ? LayoutLeft : LayoutRight;
        break;
    default:
        m_layoutKind = LayoutNone;
        break;
    }
    if (!titlesHorizontal())
        m_tabWidths.clear();
    if (m_layoutKind == LayoutRight)
        m_fixPanelWidth = true;
    if (m_layoutKind == LayoutBottom)
        m_fixPanelHeight = true;

    std::vector<std::size_t> sourceOfTab;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        UIElement* source = sources[i];
        UIElement* separator = nullptr;
        UIElement* title = nullptr;
        UIElement* panel = nullptr;
        if (i > 0 && !m_separatorTemplate.empty())
            separator = buildInline(m_titles, "~" + m_separatorTemplate + "(){}");
        if (!m_titleTemplate.empty()) {
            buildInline(m_titles, "~" + m_titleTemplate + "(" + source->text() + "){}");
            title = m_titles->lastChild() != separator ? m_titles->lastChild() : nullptr;
            panel = source;
        } else {
            title = source->findChild("title");
            panel = source->findChild("body");
            if (title) {
                title->removeFromParent();
                m_titles->appendChild(title);
            }
        }
        if (!title || !panel)
            continue;
        if (panel == source)
            sources[i] = nullptr;
        else
            panel->removeFromParent();
        if (slidesVertically())
            panel->setVerticalAlignment(AlignFixed);
        else
            panel->setHorizontalAlignment(AlignFixed);
        if (!m_tabWidths.empty()) {
            title->setWidthMode(SizeFixed);
        } else if (title->widthMode() == SizeFill) {
            m_equalWidthTitles = true;
            title->setPercentWidth(100.0f / static_cast<float>(sources.size()));
            title->setWidthMode(SizeFixed);
        }
        title->events().click.set([this, title](UIElement*) {
            selectTabByTitle(title, false);
            return true;
        });
        m_panels->appendChild(panel);
        m_tabs.push_back({title, separator, panel});
        m_panelModes.push_back({panel->widthMode(), panel->heightMode()});
        sourceOfTab.push_back(i);
    }

    if (!m_tabs.empty()) {
        m_currentIndex %= tabCount();
        layoutTitles();
        for (std::uint32_t t = 0; t < tabCount(); ++t) {
            UIElement* source = sources[sourceOfTab[t]];
            UIElement* markupChild = source ? source : m_tabs[t].panel;
            if (markupChild->kind() != 0)
                setTabVisible(t, false);
        }
        for (std::uint32_t t = 0; t < tabCount(); ++t) {
            UIElement* source = sources[sourceOfTab[t]];
            UIElement* markupChild = source ? source : m_tabs[t].panel;
            if (!markupChild->isVisible()) {
                markupChild->setVisible(true);
                m_tabs[t].panel->setVisible(true);
                setTabVisible(t, false);
            }
        }
        if (!m_tabWidths.empty())
            applyTabWidths();
        selectTab(m_currentIndex, false);
    }
    dropSources();
    m_built = true;
    initialized();
}

std::uint32_t UITabControl::currentIndex() {
    if (m_tabs.empty())
        return kNoTab;
    m_currentIndex %= tabCount();
    return m_currentIndex;
}

UIElement* UITabControl::currentPanel() const {
    return m_currentIndex < m_tabs.size() ? m_tabs[m_currentIndex].panel : nullptr;
}

UIElement* UITabControl::panelAt(std::uint32_t index) const {
    return index < m_tabs.size() ? m_tabs[index].panel : nullptr;
}

UIElement* UITabControl::titleAt(std::uint32_t index) const {
    return index < m_tabs.size() ? m_tabs[index].title : nullptr;
}

std::uint32_t UITabControl::visibleTabCount() const {
    return static_cast<std::uint32_t>(
        std::count_if(m_tabs.begin(), m_tabs.end(), [](const Tab& tab) { return visible(tab.title); }));
}

bool UITabControl::isTabVisible(std::uint32_t index) const {
    return index < m_tabs.size() && visible(m_tabs[index].title);
}

UIElement* UITabControl::underline() const {
    return const_cast<UITabControl*>(this)->findChildByClass(kUnderlineClass);
}

bool UITabControl::selectTabByPanel(UIElement* panel, bool immediate) {
    std::uint32_t index = kNoTab;
    for (std::uint32_t i = 0; i < tabCount(); ++i) {
        if (m_tabs[i].panel == panel)
            index = i;
    }
    return selectTab(index, immediate);
}

bool UITabControl::selectTabByTitle(UIElement* title, bool immediate) {
    std::uint32_t index = kNoTab;
    for (std::uint32_t i = 0; i < tabCount(); ++i) {
        if (m_tabs[i].title == title)
            index = i;
    }
    return selectTab(index, immediate);
}

void UITabControl::applyTitleStyles(std::uint32_t index) {
    for (std::uint32_t i = 0; i < tabCount(); ++i) {
        UIElement* title = m_tabs[i].title;
        const bool chosen = i == index;
        title->setStyleStateFlag(StyleRecord::Selected, chosen, true);
        if (m_hoverTitles && title->childCount() == 1) {
            title->firstChild()->setStyleClass(chosen ? m_activeTitleStyle : m_titleStyle);
            continue;
        }
        const std::string& from = chosen ? m_titleStyle : m_activeTitleStyle;
        const std::string& to = chosen ? m_activeTitleStyle : m_titleStyle;
        std::vector<UIElement*> marked = title->findAllByStyleClass(from);
        if (title->hasStyleClass(from) && std::find(marked.begin(), marked.end(), title) == marked.end())
            marked.push_back(title);
        for (UIElement* element : marked)
            element->setStyleClass(to);
    }
}

bool UITabControl::selectTab(std::uint32_t index, bool immediate) {
    if (!m_built && m_tabs.empty()) {
        m_currentIndex = index;
        return true;
    }
    if (index >= tabCount() || (m_built && index == m_currentIndex))
        return false;
    UIElement* title = m_tabs[index].title;
    if (!title->isVisible() || !title->isEnabled())
        return false;
    if (m_built && m_tabChangeFilter && !m_tabChangeFilter(index, m_currentIndex))
        return false;

    applyTitleStyles(index);

    UIElement* current = currentPanel();
    const bool immediatePath = !m_animated || immediate || !m_built || !isVisibleInTree() || !current ||
                               !(current->getWidth() > 0.0f) || !(current->getHeight() > 0.0f);
    if (immediatePath) {
        for (const Tab& tab : m_tabs)
            tab.panel->setVisible(false);
        m_tabs[index].panel->setVisible(true);
        m_tabs[index].panel->setX(0.0f);
        fitClipToPanel(index);
        if (m_onTabChanged)
            m_onTabChanged(index);
        m_currentIndex = index;
        ThemeManager::instance()->applyStyle(this);
        fitSeparators();
        return true;
    }

    animateUnderline(title);
    slideTo(index);
    return true;
}

void UITabControl::animateUnderline(UIElement* title) {
    UIElement* line = m_layoutKind == LayoutNone ? nullptr : underline();
    if (!line)
        return;
    stopElementAnimations(line);
    const auto [titleX, titleY] = offsetIn(title, this);
    const auto [parentX, parentY] = offsetIn(line->parent(), this);
    ResizeAnimation resize =
        titlesHorizontal()
            ? ResizeAnimation(float(m_animationDuration), title->getWidth(), line->getHeight())
            : ResizeAnimation(float(m_animationDuration), line->getWidth(), title->getHeight());
    resize.easing = easeLinear;
    animate(resize, line);
    PositionAnimation move =
        titlesHorizontal() ? PositionAnimation(float(m_animationDuration), titleX - parentX, line->getY())
                           : PositionAnimation(float(m_animationDuration), line->getX(), titleY - parentY);
    move.easing = easeLinear;
    animate(move, line);
}

void UITabControl::slideTo(std::uint32_t target) {
    std::uint32_t index = target;
    m_panels->finishAnimations();
    m_clipPanel->stopAnimations();
    std::uint32_t old = m_currentIndex;
    const bool wrapped = m_wrapSwitch;
    const std::uint32_t savedIndex = index;
    if (wrapped) {
        m_panels->swapChildrenAt(old, index);
        std::swap(m_tabs[old].panel, m_tabs[index].panel);
        std::swap(old, index);
    }
    const SizeModes savedModes = m_panelModes[old];
    UIElement* oldPanel = m_tabs[old].panel;
    UIElement* newPanel = m_tabs[index].panel;
    const float savedWidth = oldPanel->getWidth();
    const float savedHeight = oldPanel->getHeight();
    oldPanel->setVisible(true);
    newPanel->setVisible(true);

    const bool vertical = slidesVertically();
    UIElement* lower = index < old ? newPanel : oldPanel;
    UIElement* higher = index < old ? oldPanel : newPanel;
    float from = vertical ? m_panels->getY() : m_panels->getX();
    float to = 0.0f;
    if (index < old) {
        from = -(vertical ? newPanel->getHeight() : newPanel->getWidth());
        to = 0.0f;
    } else {
        to = -(vertical ? savedHeight : savedWidth);
    }
    if (vertical) {
        lower->setY(0.0f);
        higher->setY(lower->getHeight());
    } else {
        lower->setX(0.0f);
        higher->setX(lower->getWidth());
    }

    PositionAnimation slide(float(m_animationDuration), vertical ? 0.0f : to, vertical ? to : 0.0f);
    slide.from = {vertical ? 0.0f : from, vertical ? from : 0.0f, true};
    slide.easing = easeOutCirc;
    const std::uint32_t generation = m_generation;
    slide.onUpdate = [this, old, savedModes, generation] {
        if (generation != m_generation || old >= m_tabs.size())
            return;
        UIElement* panel = m_tabs[old].panel;
        if (!m_fixPanelWidth && savedModes.widthMode != SizeFixed) {
            m_panelModes[old].widthMode = SizeFixed;
            panel->setWidth(m_clipPanel->getWidth());
        }
        if (!m_fixPanelHeight && savedModes.heightMode != SizeFixed) {
            m_panelModes[old].heightMode = SizeFixed;
            panel->setHeight(m_clipPanel->getHeight());
        }
        if (onSwitchProgress)
            onSwitchProgress();
    };
    slide.onFinish = [this, old, index, savedIndex, savedModes, savedWidth, savedHeight, wrapped,
                      generation] {
        if (generation != m_generation || old >= m_tabs.size() || index >= m_tabs.size())
            return;
        m_panelModes[old] = savedModes;
        m_tabs[old].panel->setSize(savedWidth, savedHeight);
        std::uint32_t shown = index;
        if (wrapped) {
            m_currentIndex = savedIndex;
            m_panels->swapChildrenAt(old, index);
            std::swap(m_tabs[old].panel, m_tabs[index].panel);
            shown = savedIndex;
            m_wrapSwitch = false;
        }
        for (const Tab& tab : m_tabs)
            tab.panel->setVisible(false);
        m_tabs[shown].panel->setVisible(true);
        m_panels->setPosition(0.0f, 0.0f);
        fitClipToPanel(shown);
        if (onSwitchProgress)
            onSwitchProgress();
        if (m_onTabChanged)
            m_onTabChanged(shown);
    };
    animate(slide, m_panels);

    ResizeAnimation clip(float(m_animationDuration), newPanel->getWidth(), newPanel->getHeight());
    clip.easing = easeOutCirc;
    clip.onUpdate = [this, generation] {
        if (generation == m_generation && m_panelsFrame)
            m_panelsFrame->setSize(m_clipPanel->getWidth(), m_clipPanel->getHeight());
    };
    animate(clip, m_clipPanel);

    m_currentIndex = index;
    ThemeManager::instance()->applyStyle(this);
    fitSeparators();
}

bool UITabControl::selectNextTab() {
    return selectNeighbourTab(true);
}

bool UITabControl::selectPreviousTab() {
    return selectNeighbourTab(false);
}

bool UITabControl::selectNeighbourTab(bool forward) {
    if (m_tabs.empty())
        return false;
    const std::uint32_t n = tabCount();
    const std::uint32_t from = m_currentIndex % n;
    std::uint32_t found = from;
    for (std::uint32_t step = 1; step < n; ++step) {
        const std::uint32_t i = forward ? (from + step) % n : (from + n - step) % n;
        if (visible(m_tabs[i].title) && m_tabs[i].title->isEnabled()) {
            found = i;
            break;
        }
    }
    if (found == from)
        return false;
    if (m_animated && m_panels) {
        m_panels->finishAnimations();
        m_wrapSwitch = forward ? found < from : found > from;
    }
    const bool selected = selectTab(found, false);
    if (!selected)
        m_wrapSwitch = false;
    return selected;
}

bool UITabControl::setTabVisible(std::uint32_t index, bool show) {
    if (index >= tabCount()) {
        onUpdate();
        if (index >= tabCount())
            return false;
    }
    Tab& tab = m_tabs[index];
    if (tab.title->isVisible() == show)
        return true;
    tab.title->setVisible(show);
    if (tab.separator)
        tab.separator->setVisible(show);

    const std::uint32_t n = visibleTabCount();
    if (m_equalWidthTitles) {
        for (const Tab& t : m_tabs) {
            if (visible(t.title))
                t.title->setPercentWidth(100.0f / static_cast<float>(n));
        }
    }
    if (n > 0 && !visible(m_tabs[m_currentIndex % tabCount()].title)) {
        for (std::uint32_t i = 0; i < tabCount(); ++i) {
            if (!visible(m_tabs[i].title))
                continue;
            const bool wasAnimated = m_animated;
            m_animated = false;
            selectTab(i, false);
            m_animated = wasAnimated;
            break;
        }
    }
    if (m_equalWidthTitles) {
        for (std::size_t i = 1; i < m_tabs.size(); ++i) {
            UIElement* title = m_tabs[i].title;
            const float laidOut = title->getWidth();
            title->setPercentWidth(0.0f);
            if (visible(m_tabs[i].separator))
                title->setWidth(laidOut - m_tabs[i].separator->getWidth());
        }
    }
    if (m_autoHideTitles && m_titlesPanel) {
        const bool shown = m_titlesPanel->isVisible() && !m_titlesCollapsing;
        if (n == 1 && (shown || m_titlesExpanding))
            setTitlesShown(false);
        else if (n > 1 && (!m_titlesPanel->isVisible() || m_titlesCollapsing))
            setTitlesShown(true);
    }
    return true;
}

void UITabControl::setTitlesShown(bool shown) {
    if (!m_titlesPanel)
        return;
    const bool animatedNow = m_animated && isVisibleInTree();
    if (!shown) {
        m_collapsedTitlesWidth = m_titlesPanel->getWidth();
        m_collapsedTitlesHeight = m_titlesPanel->getHeight();
        float targetWidth = m_collapsedTitlesWidth;
        float targetHeight = m_collapsedTitlesHeight;
        if (titlesHorizontal()) {
            targetHeight = 0.0f;
            m_titlesPanel->setHeightMode(SizeFixed);
        } else {
            targetWidth = 0.0f;
            m_titlesPanel->setWidthMode(SizeFixed);
        }
        if (!animatedNow) {
            m_titlesPanel->setSize(targetWidth, targetHeight);
            m_titlesPanel->setVisible(false);
            if (m_separatorPanel)
                m_separatorPanel->setVisible(false);
            m_titlesDirty = true;
            return;
        }
        if (m_layoutKind == LayoutBottom || m_layoutKind == LayoutRight) {
            ResizeAnimation grow(float(m_animationDuration),
                                 m_clipPanel->getWidth() + m_collapsedTitlesWidth - targetWidth,
                                 m_clipPanel->getHeight() + m_collapsedTitlesHeight - targetHeight);
            grow.easing = easeOutCirc;
            animate(grow, m_clipPanel);
        }
        m_titlesCollapsing = true;
        m_titlesExpanding = false;
        resizeTitlesPanel(targetWidth, targetHeight, [this] {
            m_titlesPanel->setVisible(false);
            if (m_separatorPanel)
                m_separatorPanel->setVisible(false);
            m_titlesCollapsing = false;
        });
        return;
    }
    if (m_titlesPanel->isVisible() && !m_titlesCollapsing)
        return;
    m_titlesPanel->setVisible(true);
    if (m_separatorPanel)
        m_separatorPanel->setVisible(true);
    if (!animatedNow) {
        stopElementAnimations(m_titlesPanel);
        m_titlesCollapsing = false;
        m_titlesPanel->setSize(m_collapsedTitlesWidth, m_collapsedTitlesHeight);
        m_titlesPanel->setWidthMode(m_titlesPanelModes.widthMode);
        m_titlesPanel->setHeightMode(m_titlesPanelModes.heightMode);
        m_titlesDirty = true;
    } else {
        m_titlesCollapsing = false;
        m_titlesExpanding = true;
        resizeTitlesPanel(m_collapsedTitlesWidth, m_collapsedTitlesHeight, [this] {
            m_titlesPanel->setWidthMode(m_titlesPanelModes.widthMode);
            m_titlesPanel->setHeightMode(m_titlesPanelModes.heightMode);
            m_titlesExpanding = false;
        });
    }
    m_collapsedTitlesWidth = 0.0f;
    m_collapsedTitlesHeight = 0.0f;
}

// Every step lays the titles out again, and so does the end.
void UITabControl::resizeTitlesPanel(float width, float height, std::function<void()> done) {
    stopElementAnimations(m_titlesPanel);
    ResizeAnimation resize(float(m_animationDuration), width, height);
    resize.easing = easeOutCirc;
    const std::uint32_t generation = m_generation;
    resize.onUpdate = [this, generation] {
        if (generation == m_generation)
            m_titlesDirty = true;
    };
    resize.onFinish = [this, generation, done = std::move(done)] {
        if (generation != m_generation)
            return;
        done();
        m_titlesDirty = true;
    };
    animate(resize, m_titlesPanel);
}

void UITabControl::setAnimated(bool animated, std::int32_t durationMs) {
    m_animated = animated;
    m_animationDuration = durationMs;
    if (animated)
        return;
    for (UIElement* part : {m_panels, m_titlesPanel, m_clipPanel, underline()}) {
        if (part)
            part->finishAnimations();
    }
}

void UITabControl::refreshCurrentTab() {
    if (m_tabs.empty())
        return;
    m_currentIndex %= tabCount();
    layoutTitles();
    fitClipToPanel(m_currentIndex);
}

void UITabControl::fitClipToPanel(std::uint32_t index) {
    UIElement* panel = panelAt(index);
    if (!panel || !m_clipPanel)
        return;
    const auto [w, h] = panel->getSize();
    m_clipPanel->setSize(w, h);
    if (m_panelsFrame)
        m_panelsFrame->setSize(w, h);
}

void UITabControl::layoutTitles() {
    if (!m_clipPanel || !m_panels)
        return;
    if (m_equalWidthTitles) {
        for (std::size_t i = 1; i < m_tabs.size(); ++i) {
            UIElement* title = m_tabs[i].title;
            if (visible(m_tabs[i].separator))
                title->setWidth(title->getWidth() - m_tabs[i].separator->getWidth());
            else
                title->doLayout();
            title->setPercentWidth(0.0f);
        }
    }
    float reservedWidth = 0.0f, reservedHeight = 0.0f;
    for (UIElement* part : {m_titlesPanel, m_separatorPanel}) {
        if (!visible(part))
            continue;
        if (slidesVertically())
            reservedWidth += part->getWidth();
        else if (titlesHorizontal())
            reservedHeight += part->getHeight();
    }
    float largestWidth = 0.0f, largestHeight = 0.0f;
    for (UIElement* panel : m_panels->children()) {
        if (panel->widthMode() == SizeFill) {
            panel->setWidthMode(SizeFixed);
            panel->setWidth(getWidth() - reservedWidth);
        }
        if (panel->heightMode() == SizeFill) {
            panel->setHeightMode(SizeFixed);
            panel->setHeight(getHeight() - reservedHeight);
        }
        largestWidth = std::max(largestWidth, panel->getWidth());
        largestHeight = std::max(largestHeight, panel->getHeight());
    }
    for (UIElement* panel : m_panels->children()) {
        if (!(panel->width() > 0.0f) || m_fixPanelWidth) {
            panel->setWidthMode(SizeFixed);
            panel->setWidth(largestWidth);
        }
        if (!(panel->height() > 0.0f) || m_fixPanelHeight) {
            panel->setHeightMode(SizeFixed);
            panel->setHeight(largestHeight);
        }
    }
    if (m_fixPanelWidth)
        m_clipPanel->setWidth(largestWidth);
    if (m_fixPanelHeight)
        m_clipPanel->setHeight(largestHeight);
    if (slidesVertically() && m_titlesPanel) {
        if (m_titlesPanel->heightMode() == SizeFill) {
            m_titlesPanel->setHeightMode(SizeFixed);
            m_titlesPanel->setHeight(largestHeight);
        }
        m_titlesPanel->setWidthMode(SizeFixed);
        if (m_separatorPanel && m_separatorPanel->heightMode() != SizeFixed) {
            m_separatorPanel->setHeightMode(SizeFixed);
            m_separatorPanel->setHeight(m_titlesPanel->getHeight());
        }
    }
    fitSeparators();
    m_clipPanel->doLayout();
    m_clipPanel->setWidthMode(SizeFixed);
    m_clipPanel->setHeightMode(SizeFixed);
}

// The separators between titles take the row's height; the theme's separator class, applied at every restyle,
// gives them a line's height, so the control fits them again after restyling itself and at every layout.
void UITabControl::fitSeparators() {
    if (!titlesHorizontal() || !m_titles)
        return;
    const float rowHeight = inLayout() ? m_titles->height() : m_titles->getHeight();
    for (UIElement* separator : m_titles->findAllByClass(kSeparatorClass)) {
        const Margins margins = separator->getMargins();
        separator->setHeight(rowHeight - margins.top - margins.bottom);
    }
}

void UITabControl::applyTabWidths() {
    if (m_tabWidths.empty())
        return;
    if (!titlesHorizontal()) {
        m_tabWidths.clear();
        return;
    }
    if (m_tabWidths.size() < m_tabs.size())
        m_tabWidths.resize(m_tabs.size(), 0.0f);
    float room = getWidth();
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabWidths[i] > 0.0f) {
            m_tabs[i].title->setWidth(m_tabWidths[i]);
            room -= m_tabWidths[i];
        }
    }
    float percentSum = 0.0f;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabWidths[i] < 0.0f) {
            const float w = m_tabWidths[i] * room / -100.0f;
            m_tabs[i].title->setWidth(w);
            if (visible(m_tabs[i].title))
                percentSum += w;
        }
    }
    std::size_t autoCount = 0;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabWidths[i] == 0.0f && visible(m_tabs[i].title))
            ++autoCount;
    }
    for (std::size_t i = 0; i < m_tabs.size() && autoCount > 0; ++i) {
        if (m_tabWidths[i] == 0.0f && visible(m_tabs[i].title))
            m_tabs[i].title->setWidth((room - percentSum) / static_cast<float>(autoCount));
    }
    for (std::size_t i = 1; i < m_tabs.size(); ++i) {
        if (visible(m_tabs[i].separator))
            m_tabs[i].title->setWidth(m_tabs[i].title->width() - m_tabs[i].separator->getWidth());
    }
}

void UITabControl::afterLayout() {
    if (m_currentIndex >= m_tabs.size())
        return;
    const float w = width(), h = height();
    if (w != m_lastWidth || h != m_lastHeight || m_titlesDirty) {
        m_titlesDirty = false;
        const bool known = m_lastWidth >= 0.0f && m_lastHeight >= 0.0f;
        const float dw = w - m_lastWidth, dh = h - m_lastHeight;
        m_lastWidth = w;
        m_lastHeight = h;
        if (known) {
            if (m_titlesPanel && titlesHorizontal() && m_titlesPanelModes.widthMode != SizeFixed)
                m_titlesPanel->setWidth(m_titlesPanel->width() + dw);
            if (m_titlesPanel && slidesVertically() && m_titlesPanelModes.heightMode != SizeFixed)
                m_titlesPanel->setHeight(m_titlesPanel->height() + dh);
            if (m_panelsFrame) {
                m_panelsFrame->setWidthMode(m_panelsFrameModes.widthMode);
                m_panelsFrame->setHeightMode(m_panelsFrameModes.heightMode);
            }
            m_clipPanel->setWidthMode(m_clipPanelModes.widthMode);
            m_clipPanel->setHeightMode(m_clipPanelModes.heightMode);
            const std::vector<UIElement*> panels = m_panels->children();
            if (panels.size() <= m_panelModes.size()) {
                for (std::size_t i = 0; i < panels.size(); ++i) {
                    panels[i]->setWidthMode(m_panelModes[i].widthMode);
                    panels[i]->setHeightMode(m_panelModes[i].heightMode);
                }
                if (m_equalWidthTitles) {
                    const std::uint32_t n = visibleTabCount();
                    for (const Tab& tab : m_tabs) {
                        if (visible(tab.title) && n > 0)
                            tab.title->setPercentWidth(100.0f / static_cast<float>(n));
                    }
                    for (std::size_t i = 1; i < m_tabs.size(); ++i) {
                        if (visible(m_tabs[i].separator))
                            m_tabs[i].title->setWidth(m_tabs[i].title->getWidth() +
                                                      m_tabs[i].separator->getWidth());
                    }
                }
                layoutTitles();
                applyTabWidths();
            }
        }
    }
    fitSeparators();
    UIElement* line = m_layoutKind == LayoutNone ? nullptr : underline();
    UIElement* title = m_tabs[m_currentIndex].title;
    if (line && !line->isAnimating() && !line->hasAnimationGroup()) {
        const auto [titleX, titleY] = offsetIn(title, this, true);
        const auto [parentX, parentY] = offsetIn(line->parent(), this, true);
        if (titlesHorizontal()) {
            line->setX(std::max(1.0f, titleX - parentX));
            line->setWidth(title->width());
        } else {
            line->setY(std::max(1.0f, titleY - parentY));
            line->setHeight(title->height());
        }
    }
}

void UITabControl::rebuildParts() {
    // Every record of the earlier build is let go with the elements it pointed at.
    ++m_generation;
    removeAllChildren();
    m_tabs.clear();
    m_panelModes.clear();
    m_built = false;
    m_buildFailed = false;
    m_titlesPanel = m_titles = m_separatorPanel = m_panels = m_clipPanel = m_panelsFrame = nullptr;
    m_lastWidth = m_lastHeight = 0.0f;
    m_currentIndex = 0;
    m_layoutKind = LayoutNone;
    m_equalWidthTitles = false;
    m_fixPanelWidth = m_fixPanelHeight = false;
    m_animated = false;
    m_wrapSwitch = false;
    m_titlesCollapsing = m_titlesExpanding = false;
    onUpdate();
}

} // namespace F2
