#include "engine/ui/layout/StackPanel.h"

#include "engine/base/Logger.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/layout/StretchFactorAnimation.h"
#include "engine/ui/layout/ThemeColor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr float kTolerance = 2.3841858e-7f;
constexpr const char* kNotPanels = "Stack panel does not contain stack panels";

bool allChildrenArePanels(const UIElement& element) {
    for (UIElement* child : element.children()) {
        if (!isStackPanel(child))
            return false;
    }
    return true;
}

StackPanel* panelOf(UIElement* element) {
    return dynamic_cast<StackPanel*>(element);
}

float number(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

std::pair<float, float> sizePair(std::string_view text) {
    const std::vector<std::string> parts = splitStringByChar(text, ',');
    float width = number(parts.empty() ? std::string_view() : std::string_view(parts[0]));
    float height = parts.size() == 2 ? number(parts[1]) : width;
    return {std::max(0.0f, width), std::max(0.0f, height)};
}

std::string colorText(Color c) {
    return "#" + colorToHexRGBA(c.r, c.g, c.b, c.a);
}

const char* splittableName(StackPanel::SplittableMode mode) {
    switch (mode) {
    case StackPanel::SplitNone:
        return "none";
    case StackPanel::SplitBefore:
        return "before";
    case StackPanel::SplitAfter:
        return "after";
    default:
        return "both";
    }
}

void fillAttributeTable(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "borderSize", [](E e, V v) { return panelOf(e)->setBorderSize(number(v)), true; },
        [](E e) { return fmt::format("{}", panelOf(e)->borderSize()); });
    table.registerAttribute(
        "borderColor", [](E e, V v) { return panelOf(e)->setBorderColor(parseCssColor(v)), true; },
        [](E e) { return colorText(panelOf(e)->borderColor()); });
    table.registerAttribute(
        "dragAreaColor", [](E e, V v) { return panelOf(e)->setDragAreaColor(parseCssColor(v)), true; },
        [](E e) { return colorText(panelOf(e)->dragAreaColor()); });
    table.registerAttribute(
        "orientation",
        [](E e, V v) {
            panelOf(e)->setOrientation(v == "vertical" ? StackPanel::Vertical : StackPanel::Horizontal);
            return true;
        },
        [](E e) { return std::string(panelOf(e)->vertical() ? "vertical" : "horizontal"); });
    table.registerAttribute(
        "stretchFactor", [](E e, V v) { return panelOf(e)->setStretchFactor(number(v)), true; },
        [](E e) { return fmt::format("{}", panelOf(e)->stretchFactor()); });
    table.registerAttribute(
        "minAllowedSize",
        [](E e, V v) {
            const auto [w, h] = sizePair(v);
            panelOf(e)->setMinAllowedSize(w, h);
            return true;
        },
        [](E e) {
            const auto [w, h] = panelOf(e)->minAllowedSize();
            return fmt::format("{},{}", w, h);
        });
    table.registerAttribute(
        "maxAllowedSize",
        [](E e, V v) {
            const auto [w, h] = sizePair(v);
            panelOf(e)->setMaxAllowedSize(w, h);
            return true;
        },
        [](E e) {
            const auto [w, h] = panelOf(e)->maxAllowedSize();
            return fmt::format("{},{}", w, h);
        });
    table.registerAttribute(
        "hidingPriority",
        [](E e, V v) {
            const std::string text(v);
            panelOf(e)->setHidingPriority(text == "disableHiding" ? StackPanel::kDisableHiding
                                                                  : static_cast<std::uint32_t>(std::strtoul(
                                                                        text.c_str(), nullptr, 10)));
            return true;
        },
        [](E e) {
            const std::uint32_t p = panelOf(e)->hidingPriority();
            return p == StackPanel::kDisableHiding ? std::string("disableHiding") : fmt::format("{}", p);
        });
    table.registerAttribute(
        "resizable", [](E e, V v) { return panelOf(e)->setResizable(stringToBool(v)), true; },
        [](E e) { return std::string(panelOf(e)->resizable() ? "true" : "false"); });
    table.registerAttribute(
        "draggable", [](E e, V v) { return panelOf(e)->setDraggable(stringToBool(v)), true; },
        [](E e) { return std::string(panelOf(e)->draggable() ? "true" : "false"); });
    table.registerAttribute(
        "splittableMode",
        [](E e, V v) {
            panelOf(e)->setSplittableMode(v == "none"     ? StackPanel::SplitNone
                                          : v == "before" ? StackPanel::SplitBefore
                                          : v == "after"  ? StackPanel::SplitAfter
                                                          : StackPanel::SplitBoth);
            return true;
        },
        [](E e) { return std::string(splittableName(panelOf(e)->splittableMode())); });
    table.fallbackSetter = &UIControl::setAttributeFallback;
    table.fallbackGetter = &UIControl::getAttributeFallback;
}

const bool g_registered = (StackPanel::registerClass(), true);

} // namespace

bool isStackPanel(const UIElement* element) {
    return element && element->kind() == StackPanel::kKind && typeid(*element) == typeid(StackPanel);
}

StackPanel* asStackPanel(UIElement* element) {
    return dynamic_cast<StackPanel*>(element);
}

// --- Construction and registration
// -----------------------------------------------------------------------------------

StackPanel::StackPanel() {
    m_kind = kKind;
    registerTrackedDrawing<StackPanel>();
}

StackPanel::StackPanel(UIElement* content)
    : StackPanel() {
    if (content)
        appendChild(content);
}

StackPanel::~StackPanel() = default;

AttributeRegistry& StackPanel::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        fillAttributeTable(*created);
        return created;
    }();
    return *table;
}

void StackPanel::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<StackPanel>("stackpanel");
        record.base = &elementClassInfo<UIControl>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

bool StackPanel::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string StackPanel::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<StackPanel*>(this));
}

UIElement* StackPanel::clone() {
    getLogger().error("StackPanel::clone() is not implemented");
    return nullptr;
}

// --- Children
// ------------------------------------------------------------------------------------------------------

bool StackPanel::addPanel(UIElement* element) {
    if (!element)
        return false;
    if (!allChildrenArePanels(*this)) {
        getLogger().error(kNotPanels);
        return false;
    }
    appendChild(element);
    return true;
}

bool StackPanel::insertPanel(StackPanel* panel, int index, bool noAnimation) {
    if (!panel)
        return false;
    if (!allChildrenArePanels(*this)) {
        getLogger().error(kNotPanels);
        return false;
    }
    const bool animate = !noAnimation && m_animated;
    const bool wasVisible = panel->isVisible();
    if (animate) {
        finishTreeAnimations(this);
        finishTreeAnimations(this, eventSource(true));
        if (wasVisible) {
            const bool own = panel->m_animated;
            panel->m_animated = false;
            panel->setExpanded(false);
            panel->m_animated = own;
        }
    }
    appendChild(panel);
    if (index >= 0 && static_cast<std::size_t>(index) < childCount()) {
        UIElement* there = childAt(static_cast<std::size_t>(index));
        if (there && there != panel)
            moveChildBefore(there, panel);
    }
    if (animate && wasVisible)
        panel->setExpanded(true);
    return true;
}

bool StackPanel::removePanel(UIElement* element) {
    if (!element || !hasChild(element))
        return false;
    element->deleteLater();
    if (childCount() == 0)
        deleteLater();
    return true;
}

void StackPanel::setContent(UIElement* content) {
    for (UIElement* child : children())
        child->removeFromParent();
    if (content)
        appendChild(content);
}

StackPanel* StackPanel::panelAt(int index, bool visibleOnly) const {
    int position = 0;
    for (std::size_t i = 0; i < childCount(); ++i) {
        UIElement* child = childAt(i);
        if (!isStackPanel(child) || (visibleOnly && !child->isVisible()))
            continue;
        if (position++ == index)
            return static_cast<StackPanel*>(child);
    }
    return nullptr;
}

// --- Settings
// ------------------------------------------------------------------------------------------------------

void StackPanel::setOrientation(Orientation orientation) {
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    requestLayout(true, false);
}

void StackPanel::setStretchFactor(float factor) {
    factor = std::max(0.0f, factor);
    if (std::fabs(factor - m_stretchFactor) <= kTolerance)
        return;
    m_stretchFactor = factor;
    if (UIElement* p = parent())
        p->requestLayout(true, true);
}

void StackPanel::setMinAllowedSize(float width, float height) {
    m_minAllowed = {std::max(0.0f, width), std::max(0.0f, height)};
}

void StackPanel::setMaxAllowedSize(float width, float height) {
    m_maxAllowed = {std::max(0.0f, width), std::max(0.0f, height)};
}

std::pair<float, float> StackPanel::fixedSize() const {
    const auto fixed = [](float mn, float mx) { return mn > 0.0f && mn == mx ? mn : 0.0f; };
    return {fixed(m_minAllowed.first, m_maxAllowed.first), fixed(m_minAllowed.second, m_maxAllowed.second)};
}

bool StackPanel::fixedOn(bool verticalAxis) const {
    const float mn = minOn(verticalAxis);
    return mn > 0.0f && mn == maxOn(verticalAxis);
}

void StackPanel::setBorderSize(float size) {
    setDrawnValue(m_borderSize, std::max(0.0f, size));
}

void StackPanel::setDragAreaMargins(float left, float top, float right, float height) {
    m_dragAreaMargins[0] = left;
    m_dragAreaMargins[1] = top;
    m_dragAreaMargins[2] = right;
    m_dragAreaMargins[3] = height;
}

void StackPanel::setAnimationSettings(bool animated, std::int64_t dropMs, std::int64_t stretchMs) {
    m_animated = animated;
    m_dropDuration = static_cast<float>(dropMs);
    m_stretchDuration = static_cast<float>(stretchMs);
}

float StackPanel::extentOf(UIElement* element, bool verticalAxis) {
    return verticalAxis ? element->getHeight() : element->getWidth();
}

float StackPanel::stretchForSize(float size) {
    StackPanel* p = asStackPanel(parent());
    if (size < 0.0f || !p)
        return -1.0f;
    const bool axis = p->vertical();
    const float extent = extentOf(p, axis);
    if (size >= extent)
        return -1.0f;
    float available = extent;
    float sum = 0.0f;
    for (UIElement* child : p->children()) {
        if (child == this || !isStackPanel(child) || !child->isVisible())
            continue;
        auto* other = static_cast<StackPanel*>(child);
        if (other->fixedOn(axis)) {
            available -= other->maxOn(axis) * other->m_stretchFactor;
        } else {
            sum += other->m_stretchFactor;
        }
        available -= p->m_borderSize;
    }
    if (available <= 0.0f || sum <= 0.0f)
        return -1.0f;
    return sum * size / (available - size);
}

// --- Signals and next-frame calls
// ------------------------------------------------------------------------------------

void StackPanel::raise(PanelSignal StackPanel::*member, StackPanel* concerned) {
    if (!concerned)
        return;
    if (!(concerned->*member).empty()) {
        (concerned->*member).emit(concerned);
        return;
    }
    if (StackPanel* root = asStackPanel(rootPanel(concerned)))
        (root->*member).emit(concerned);
}

void StackPanel::onNextFrame(UIElement* panel, std::function<void()> task) {
    UIEnvironment::current().postDelayed(
        [ref = panel ? panel->ref() : ElementRef(), task = std::move(task)] {
            if (ref.get())
                task();
        },
        0);
}

// --- Child layout
// --------------------------------------------------------------------------------------------------

void StackPanel::afterLayout() {
    const std::vector<UIElement*> list = children();
    if (list.empty())
        return;
    if (list.size() == 1 && !isStackPanel(list.front())) {
        layoutContent(list.front());
        return;
    }
    if (m_layoutSuspended)
        return;
    std::vector<StackPanel*> panels;
    for (UIElement* child : list) {
        if (isStackPanel(child))
            panels.push_back(static_cast<StackPanel*>(child));
    }
    layoutPanels(panels);
}

void StackPanel::layoutContent(UIElement* content) {
    float size[2] = {width(), height()};
    StackPanel* p = asStackPanel(parent());
    if (scrolls() && p) {
        const bool axis = p->vertical();
        const float currentExtent = axis ? height() : width();
        if (m_savedStretch > 0.0f || (currentExtent == 0.0f && m_stretchFactor > 0.0f)) {
            // Content of a panel that is being shown grows to the size the panel will have at the end.
            const float s = m_savedStretch > 0.0f ? m_savedStretch : m_stretchFactor;
            std::vector<StackPanel*> listed;
            float sum = 0.0f;
            for (UIElement* child : p->children()) {
                if (isStackPanel(child) && child->isVisible()) {
                    auto* panel = static_cast<StackPanel*>(child);
                    listed.push_back(panel);
                    sum += panel == this ? s : panel->m_stretchFactor;
                }
            }
            const float space =
                (axis ? p->height() : p->width()) - static_cast<float>(listed.size() - 1) * p->m_borderSize;
            float flexSpace = space, flexStretch = sum, remaining = space, remStretch = sum;
            for (StackPanel* c : listed) {
                const float f = c == this ? s : c->m_stretchFactor;
                float share = remStretch > 0.0f ? remaining * f / remStretch : 0.0f;
                remStretch -= f;
                const float mx = c->maxOn(axis), mn = c->minOn(axis);
                if (mx > 0.0f && mx == mn) {
                    share = f * mx;
                    flexSpace -= share;
                    flexStretch -= f;
                } else if (mx > 0.0f && mx >= mn && share > mx) {
                    share = mx;
                    flexSpace -= mx;
                    flexStretch -= f;
                }
                remaining -= share;
            }
            float predicted = flexStretch > 0.0f ? flexSpace * s / flexStretch : 0.0f;
            if (maxOn(axis) > 0.0f && predicted > maxOn(axis))
                predicted = maxOn(axis);
            size[axis ? 1 : 0] = predicted;
        }
    }
    const auto [fixedWidth, fixedHeight] = fixedSize();
    if (fixedWidth > 0.0f)
        size[0] = fixedWidth;
    if (fixedHeight > 0.0f)
        size[1] = fixedHeight;
    content->setPosition(0.0f, 0.0f);
    content->setSize(size[0], size[1]);
}

void StackPanel::layoutPanels(const std::vector<StackPanel*>& panels) {
    // Without animation each pass that hides or shows a child runs again, one child at a time; each child
    // changes at most twice.
    std::size_t passes = 2 * panels.size() + 1;
    while (layoutPass(panels) && width() > 0.0f && --passes > 0) {
    }
}

bool StackPanel::layoutPass(const std::vector<StackPanel*>& panels) {
    const float W = width();
    const float H = height();
    if (W <= 0.0f || H <= 0.0f)
        return false;
    m_separatorRects.clear();
    const bool axis = vertical();

    int visible = 0;
    int collapsedHidden = 0;
    float total = 0.0f;
    for (StackPanel* c : panels) {
        if (c->isVisible()) {
            ++visible;
            total += c->m_stretchFactor;
        } else if (c->m_collapsed) {
            ++collapsedHidden;
        }
    }
    const float gaps = visible > 0 ? static_cast<float>(visible - 1) : 0.0f;
    const float extent = axis ? H : W;
    const float avail = extent - gaps * m_borderSize;

    float remaining = avail, remStretch = total, flexSpace = avail, flexStretch = total;
    for (StackPanel* c : panels) {
        if (!c->isVisible())
            continue;
        const float n = c->m_stretchFactor;
        float share = remStretch > 0.0f ? remaining * n / remStretch : 0.0f;
        remStretch -= n;
        const float mx = c->maxOn(axis), mn = c->minOn(axis);
        if (c->fixedOn(axis)) {
            share = mx * n;
            c->m_stretchFactor = -n;
            flexStretch -= n;
            flexSpace -= share;
        } else if (mx > 0.0f && mx >= mn && share > mx) {
            share = mx;
            c->m_stretchFactor = -n;
            flexStretch -= n;
            flexSpace -= mx;
        }
        remaining -= share;
    }
    bool overflow = flexSpace < 0.0f;

    float offset = 0.0f;
    int i = 0;
    for (StackPanel* c : panels) {
        if (!c->isVisible())
            continue;
        if (i++ > 0 && m_borderSize > 0.0f) {
            m_separatorRects.push_back(axis ? RectF{0.0f, offset, W, offset + m_borderSize}
                                            : RectF{offset, 0.0f, offset + m_borderSize, H});
            offset += m_borderSize;
        }
        if (axis)
            c->setPosition(0.0f, offset);
        else
            c->setPosition(offset, 0.0f);
        const float factor = c->m_stretchFactor;
        const float ext = flexStretch > 0.0f ? flexSpace * factor / flexStretch : 0.0f;
        if (axis)
            c->setSize(W, ext);
        else
            c->setSize(ext, H);
        if (factor < 0.0f) {
            c->m_stretchFactor = -factor;
            const float capped = -factor * c->maxOn(axis);
            if (axis)
                c->setHeight(capped);
            else
                c->setWidth(capped);
        }
        const float actual = axis ? c->height() : c->width();
        if (c->minOn(axis) > actual)
            overflow = true;
        offset += actual;
        if (actual < 0.0f) {
            if (axis)
                c->setHeight(0.0f);
            else
                c->setWidth(0.0f);
        }
    }

    for (StackPanel* c : panels) {
        if (c->hasAnimationGroup() || c->name() == kPlaceholderName)
            return false;
    }

    if (overflow) {
        StackPanel* c = hideCandidate(panels);
        if (!c)
            return false;
        if (m_animated) {
            const float original = c->m_stretchFactor;
            StretchFactorAnimation fade(m_stretchDuration, original, 0.0f);
            fade.easing = easeOutCirc;
            fade.onUpdate = [self = ref()] {
                if (UIElement* panel = self.get())
                    panel->requestLayout(true, false);
            };
            fade.onFinish = [self = ref(), hidden = c->ref(), original] {
                auto* child = static_cast<StackPanel*>(hidden.get());
                if (!child)
                    return;
                child->setVisible(false);
                child->setStretchFactor(std::max(0.0f, original));
                onNextFrame(self.get(), [self, hidden] {
                    self.get()->requestLayout(true, false);
                    raise(&StackPanel::autoHiddenChanged, static_cast<StackPanel*>(hidden.get()));
                });
            };
            animate(fade, c);
            return false;
        }
        c->setVisible(false);
        raise(&StackPanel::autoHiddenChanged, c);
        return true;
    }

    if (visible + collapsedHidden == static_cast<int>(panels.size()))
        return false;
    StackPanel* c = showCandidate(panels);
    if (!c)
        return false;
    float e = total + c->m_stretchFactor;
    float space = extent - static_cast<float>(visible) * m_borderSize;
    for (StackPanel* p : panels) {
        if (!p->isVisible() && p != c)
            continue;
        float share = e > 0.0f ? space * p->m_stretchFactor / e : 0.0f;
        if (p == c || share < p->minOn(axis))
            share = p->minOn(axis);
        if (p->fixedOn(axis))
            share = p->maxOn(axis);
        if (p->maxOn(axis) > 0.0f && p->maxOn(axis) >= p->minOn(axis))
            share = std::min(p->maxOn(axis), share);
        e -= p->m_stretchFactor;
        space -= share;
    }
    // One separator to spare keeps a panel from flickering between shown and hidden.
    if (space < m_borderSize)
        return false;
    c->setVisible(true);
    if (!m_animated) {
        raise(&StackPanel::autoHiddenChanged, c);
        return true;
    }
    const float target = c->m_stretchFactor;
    c->m_savedStretch = target;
    StretchFactorAnimation grow(m_stretchDuration, 0.0f, target);
    grow.easing = easeOutCirc;
    grow.onUpdate = [self = ref()] {
        if (UIElement* panel = self.get())
            panel->requestLayout(true, false);
    };
    grow.onFinish = [self = ref(), shown = c->ref()] {
        auto* child = static_cast<StackPanel*>(shown.get());
        if (!child)
            return;
        child->m_savedStretch = 0.0f;
        onNextFrame(self.get(), [self, shown] {
            self.get()->requestLayout(true, false);
            raise(&StackPanel::autoHiddenChanged, static_cast<StackPanel*>(shown.get()));
        });
    };
    animate(grow, c);
    if (std::fabs(c->m_stretchFactor) > kTolerance)
        c->setStretchFactor(0.0f);
    return false;
}

StackPanel* StackPanel::hideCandidate(const std::vector<StackPanel*>& panels) const {
    const bool axis = vertical();
    StackPanel* best = nullptr;
    for (StackPanel* c : panels) {
        if (c->m_collapsed || !c->isVisible() || c->m_hidingPriority == kDisableHiding ||
            c->minOn(axis) <= 0.0f)
            continue;
        if (!best || c->m_hidingPriority < best->m_hidingPriority ||
            (c->m_hidingPriority == best->m_hidingPriority && c->minOn(axis) < best->minOn(axis)))
            best = c;
    }
    return best;
}

StackPanel* StackPanel::showCandidate(const std::vector<StackPanel*>& panels) const {
    const bool axis = vertical();
    StackPanel* best = nullptr;
    for (StackPanel* c : panels) {
        if (c->m_collapsed || c->isVisible() || c->m_hidingPriority == kDisableHiding ||
            c->minOn(axis) <= 0.0f)
            continue;
        if (!best || c->m_hidingPriority > best->m_hidingPriority ||
            (c->m_hidingPriority == best->m_hidingPriority && c->minOn(axis) > best->minOn(axis)))
            best = c;
    }
    return best;
}

// --- Showing and hiding
// -------------------------------------------------------------------------------------------

void StackPanel::setExpanded(bool shown) {
    if (isVisible() == shown)
        return;
    if (!m_animated) {
        setVisible(shown);
        m_collapsed = !shown;
        // The neighbours take the room, or give it back, at the next layout.
        if (UIElement* p = parent())
            p->requestLayout(true, false);
        raise(&StackPanel::expandedChanged, this);
        return;
    }
    finishTreeAnimations(this);
    finishTreeAnimations(this, eventSource(true));
    const float original = m_stretchFactor;
    auto layParentNow = [self = ref()] {
        if (UIElement* panel = self.get(); panel && panel->parent())
            panel->parent()->requestLayout(true, true);
    };
    auto announce = [self = ref(), layParentNow] {
        onNextFrame(self.get(), [self, layParentNow] {
            layParentNow();
            raise(&StackPanel::expandedChanged, static_cast<StackPanel*>(self.get()));
        });
    };
    if (shown) {
        m_stretchFactor = 0.0f;
        setVisible(true);
        m_collapsed = false;
        stopAnimations();
        m_savedStretch = original;
        StretchFactorAnimation grow(m_stretchDuration, 0.0f, original);
        grow.easing = easeOutCirc;
        grow.onUpdate = layParentNow;
        grow.onFinish = [self = ref(), announce] {
            if (auto* panel = static_cast<StackPanel*>(self.get()))
                panel->m_savedStretch = 0.0f;
            announce();
        };
        animate(grow, this);
        return;
    }
    stopAnimations();
    m_savedStretch = 0.0f;
    StretchFactorAnimation shrink(m_stretchDuration, original, 0.0f);
    shrink.easing = easeOutCirc;
    shrink.onUpdate = layParentNow;
    shrink.onFinish = [self = ref(), original, announce] {
        if (auto* panel = static_cast<StackPanel*>(self.get())) {
            panel->m_stretchFactor = original;
            panel->setVisible(false);
            panel->m_collapsed = true;
        }
        announce();
    };
    animate(shrink, this);
}

void StackPanel::animateStretchFactor(float target) {
    target = std::max(0.0f, target);
    if (std::fabs(target - m_stretchFactor) <= kTolerance)
        return;
    finishTreeAnimations(this);
    finishTreeAnimations(this, eventSource(true));
    StretchFactorAnimation change(m_stretchDuration, m_stretchFactor, target);
    change.easing = easeOutCirc;
    change.onUpdate = [self = ref()] {
        if (UIElement* panel = self.get(); panel && panel->parent())
            panel->parent()->requestLayout(true, true);
    };
    change.onFinish = [self = ref()] {
        onNextFrame(self.get(), [self] {
            auto* panel = static_cast<StackPanel*>(self.get());
            if (UIElement* p = panel->parent())
                p->requestLayout(true, true);
            raise(&StackPanel::stretchAnimationFinished, panel);
        });
    };
    animate(change, this);
}

void StackPanel::cancelStretchAnimation() {
    stopAnimations();
    m_savedStretch = 0.0f;
}

// --- Drawing
// --------------------------------------------------------------------------------------------------------

Color StackPanel::dragColor() const {
    return m_dragAreaColor.packed() != 0 ? m_dragAreaColor : themeColor("drag_bg_color");
}

void StackPanel::fill(renderer::Canvas& canvas, Color color, const std::vector<RectF>& rects) {
    canvas.beginPath();
    canvas.pushState();
    canvas.setPen(renderer::canvas::Pen::defaultPen(renderer::canvas::Pen::NoStroke));
    canvas.setBrush(renderer::canvas::Brush::solid(color.packed()));
    for (const RectF& r : rects)
        canvas.drawRect(r);
    canvas.popState();
    canvas.endPath();
}

void StackPanel::drawContent(renderer::Canvas& canvas) {
    if (m_beingDragged)
        fill(canvas, dragColor(), {RectF{0.0f, 0.0f, width(), height()}});
    if (m_borderSize > 0.0f && !m_separatorRects.empty())
        fill(canvas, m_borderColor.packed() != 0 ? m_borderColor : themeColor("separator_color"),
             m_separatorRects);
}

} // namespace F2
