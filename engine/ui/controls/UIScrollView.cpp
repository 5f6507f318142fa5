#include "engine/ui/controls/UIScrollView.h"

#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/controls/IScrollBar.h"
#include "engine/ui/controls/IScrollBarControl.h"
#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/element/AnimatedFloat.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/FadeValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr float kTiny = 0x1p-22f;

// An edge strip that shows the colour or gradient its fade value gave it, at the opacity the view computes.
class FadeStrip final : public UIElement {
public:
    FadeStrip() { registerTrackedDrawing<FadeStrip>(); }
    void drawContent(renderer::Canvas& canvas) override {
        const auto [w, h] = std::pair(width(), height());
        if (w > 0.0f && h > 0.0f)
            canvas.fillRect({0.0f, 0.0f, w, h});
    }
};

UIScrollView* viewOf(UIElement* element) {
    return static_cast<UIScrollView*>(element);
}

float number(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

std::string boolText(bool value) {
    return value ? "true" : "false";
}

vec2f clampOffset(vec2f offset, vec2f size) {
    return {std::clamp(offset.x, 0.0f, std::max(size.x, 0.0f)),
            std::clamp(offset.y, 0.0f, std::max(size.y, 0.0f))};
}

bool alive(UIElement* element) {
    return element && !element->dead();
}

// Touch-state listeners receive device pixels; the element tree works in logical units.
vec2f fromDevice(float x, float y) {
    const float scale = MVScreen::instance()->m_scale;
    return scale > 0.0f ? vec2f{x / scale, y / scale} : vec2f{x, y};
}

void registerAttributes(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "scroll",
        [](E e, V v) {
            auto* view = viewOf(e);
            if (v == "vertical") {
                view->setHorizontalScroll(false);
                view->setVerticalScroll(true);
            } else if (v == "horizontal") {
                view->setHorizontalScroll(true);
                view->setVerticalScroll(false);
            } else if (v == "full" || v == "both" || v == "all") {
                view->setHorizontalScroll(true);
                view->setVerticalScroll(true);
            }
            return true;
        },
        [](E e) {
            auto* view = viewOf(e);
            const bool h = view->isHorizontalScroll();
            const bool v = view->isVerticalScroll();
            return std::string(h && v ? "both" : v ? "vertical" : h ? "horizontal" : "none");
        });
    table.registerAttribute(
        "scroll_area_classes",
        [](E e, V v) {
            if (UIDraggable* content = viewOf(e)->scrollable())
                for (const std::string& name : splitString(v, " "))
                    content->addStyleClass(name);
            return true;
        },
        [](E e) {
            UIDraggable* content = viewOf(e)->scrollable();
            return content ? content->getAttribute("classes") : std::string();
        });
    table.registerAttribute(
        "smooth_scrolling", [](E e, V v) { return viewOf(e)->setSmoothScrolling(stringToBool(v)), true; },
        [](E e) { return boolText(viewOf(e)->smoothScrolling()); });
    table.registerAttribute(
        "over_scroll",
        [](E e, V v) {
            if (UIDraggable* content = viewOf(e)->scrollable())
                content->physics().setParams(UIScrollView::contentParams(stringToBool(v) ? 0.5f : 1e6f));
            return true;
        },
        [](E e) {
            UIDraggable* content = viewOf(e)->scrollable();
            return boolText(content && content->physics().params().overscrollResistance < 1.0f);
        });
    table.registerAttribute(
        "scrollbar_overlap", [](E e, V v) { return viewOf(e)->setScrollbarOverlap(stringToBool(v)), true; },
        [](E e) { return boolText(viewOf(e)->scrollbarOverlap()); });
    table.registerAttribute(
        "grid_size",
        [](E e, V v) {
            auto* view = viewOf(e);
            if (!view->scrollable())
                return true;
            const std::vector<std::string> parts = splitString(v, ",");
            auto part = [&](std::size_t i) {
                return i < parts.size()
                           ? static_cast<std::uint32_t>(std::strtoul(parts[i].c_str(), nullptr, 10))
                           : 0u;
            };
            view->setGridSize(part(0), part(1));
            return true;
        },
        [](E e) {
            const auto& grid = viewOf(e)->gridSize();
            return grid ? fmt::format("{},{}", grid->first, grid->second) : std::string("1,1");
        });
    table.registerAttribute(
        "scroll_speed", [](E e, V v) { return viewOf(e)->setScrollSpeed(number(v)), true; },
        [](E e) { return fmt::format("{}", viewOf(e)->scrollSpeed()); });
    table.registerAttribute(
        "autoscroll_speed", [](E e, V v) { return viewOf(e)->setAutoScrollSpeed(number(v)), true; },
        [](E e) { return fmt::format("{}", viewOf(e)->autoScrollSpeed()); });
    table.registerAttribute(
        "text_selection_scroll_padding",
        [](E e, V v) { return viewOf(e)->setTextSelectionScrollPadding(number(v)), true; },
        [](E e) { return fmt::format("{}", viewOf(e)->textSelectionScrollPadding()); });
    table.registerAttribute(
        "bottom_fade", [](E e, V v) { return viewOf(e)->setFade(UIScrollView::BottomFade, v), true; },
        nullptr);
    table.registerAttribute(
        "top_fade", [](E e, V v) { return viewOf(e)->setFade(UIScrollView::TopFade, v), true; }, nullptr);
    table.registerAttribute(
        "right_fade", [](E e, V v) { return viewOf(e)->setFade(UIScrollView::RightFade, v), true; }, nullptr);
    table.registerAttribute(
        "left_fade", [](E e, V v) { return viewOf(e)->setFade(UIScrollView::LeftFade, v), true; }, nullptr);
    table.fallbackSetter = &AttributeRegistry::setOnElement;
    table.fallbackGetter = &AttributeRegistry::getFromElement;
}

const bool g_registered = (UIScrollView::registerClass(), true);

} // namespace

// --- Construction
// ----------------------------------------------------------------------------------------------

DragPhysics::Params UIScrollView::contentParams(float overscrollResistance) {
    DragPhysics::Params p;
    p.friction = 0.9f;
    p.constantDeceleration = 400.0f;
    p.overscrollResistance = overscrollResistance;
    p.springStiffness = 100.0f;
    p.damping = 10.0f;
    p.minSpringForce = 500.0f;
    p.wheelStep = 2.0f;
    p.wheelTimeout = 0.1f;
    p.velocityTimeConstant = 0.01f;
    p.maxVelocity = 3000.0f;
    return p;
}

UIScrollView::UIScrollView() {
    registerTrackedDrawing<UIScrollView>();
    auto* content = new UIDraggable();
    content->setName("scrollable");
    content->setClipChildren(true);
    content->setSolid(true);
    content->physics().setParams(UIScrollView::contentParams(0.5f));
    // Kept at the view area's size by layoutViewArea, so that the content is never smaller than the view.
    // Sized explicitly rather than filling: a filling child of an auto-sized parent would count as 0.
    auto* placeholder = new UIElement();
    placeholder->setName("page placeholder");
    auto* area = new UIElement();
    area->setName("view area");
    area->setWidthMode(SizeFixed);
    area->setHeightMode(SizeFixed);
    area->setClipChildren(true);

    FadeStrip* fades[4];
    for (FadeStrip*& fade : fades) {
        fade = new FadeStrip();
        fade->setBackgroundImage("black");
        fade->setShader("coloradd");
        fade->setVisible(false);
    }
    fades[TopFade]->setWidthMode(SizeFill);
    fades[TopFade]->setHeightMode(SizeFixed);
    fades[TopFade]->setVerticalAlignment(AlignTop);
    fades[BottomFade]->setWidthMode(SizeFill);
    fades[BottomFade]->setHeightMode(SizeFixed);
    fades[BottomFade]->setVerticalAlignment(AlignBottom);
    fades[BottomFade]->setMarginBottom(-0.5f);
    fades[LeftFade]->setWidthMode(SizeFixed);
    fades[LeftFade]->setHeightMode(SizeFill);
    fades[LeftFade]->setHorizontalAlignment(AlignLeft);
    fades[RightFade]->setWidthMode(SizeFixed);
    fades[RightFade]->setHeightMode(SizeFill);
    fades[RightFade]->setHorizontalAlignment(AlignRight);
    fades[RightFade]->setMarginRight(-0.5f);

    m_scrollable = content->ref();
    m_pagePlaceholder = placeholder->ref();
    m_viewArea = area->ref();
    for (int side = 0; side < 4; ++side)
        m_fades[side] = fades[side]->ref();

    m_flags = 0x5F;
    content->setFlags(m_flags);
    content->setWidthMode(SizeAuto);
    content->setHeightMode(SizeAuto);
    content->physics().setParams(UIScrollView::contentParams(1e6f));
    m_selectionStartConnection = TextSelectionManager::instance().selectionStarted.connect(
        [this](UIElement* element) { onSelectionStarted(element); });

    UIElement::insertChild(static_cast<int>(childCount()), area);
    area->appendChild(content);
    content->appendChild(placeholder);
    area->appendChild(fades[TopFade]);
    area->appendChild(fades[BottomFade]);
    area->appendChild(fades[LeftFade]);
    area->appendChild(fades[RightFade]);

    content->onOverscroll.assign(
        kContentKey, [this](UIDraggable*, const vec2f& v) { return onOverscroll.invoke(this, -v); });
    content->onMove.assign(kContentKey, [this](UIDraggable* moved, const vec2f& now, const vec2f& old) {
        UIElement* area = viewArea();
        if (area)
            updateScrollBars(moved, area);
        const vec2f size = scrollableSize();
        const vec2f newOffset = clampOffset(-now, size);
        const vec2f oldOffset = clampOffset(-old, size);
        if (std::fabs(newOffset.x - oldOffset.x) >= kTiny || std::fabs(newOffset.y - oldOffset.y) >= kTiny)
            onScroll.invoke(this, newOffset, oldOffset);
        return true;
    });
    content->onDragStart.assign(kContentKey, [this](UIDraggable*) {
        return onScrollStart.empty() ? true : onScrollStart.invokeAll(this);
    });
    content->onStop.assign(kContentKey, [this](UIDraggable*) { return onScrollStop.invoke(this); });
    m_scrollSpeed = 900.0f;
}

UIScrollView::~UIScrollView() {
    stopSelectionAutoScroll();
    if (m_horizontalControl)
        m_horizontalControl->detach();
    if (m_verticalControl)
        m_verticalControl->detach();
    if (m_selectionStartConnection)
        m_selectionStartConnection->disconnect();
}

void UIScrollView::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UIScrollView>("scrollview");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

AttributeRegistry& UIScrollView::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerAttributes(*created);
        return created;
    }();
    return *table;
}

bool UIScrollView::setAttribute(std::string_view name, std::string_view value) {
    setScrollDirections(false, false);
    m_dirty = true;
    return attributeTable().set(name, this, value);
}

std::string UIScrollView::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIScrollView*>(this));
}

UIElement* UIScrollView::clone() {
    auto* copy = new UIScrollView();
    copy->copyPropertiesFrom(*this);
    return copy;
}

void UIScrollView::copyPropertiesFrom(UIScrollView& other) {
    UIElement::copyPropertiesFrom(other);
    m_flags = other.m_flags;
    if (other.m_gridSize && scrollable())
        setGridSize(other.m_gridSize->first, other.m_gridSize->second);
    m_scrollSpeed = other.m_scrollSpeed;
    m_smoothScrolling = other.m_smoothScrolling;
    m_scrollbarOverlap = other.m_scrollbarOverlap;
    m_textSelectionScrollPadding = other.m_textSelectionScrollPadding;
    m_autoScrollSpeed = other.m_autoScrollSpeed;
    m_dirty = true;
}

// --- Children
// --------------------------------------------------------------------------------------------------

UIDraggable* UIScrollView::scrollable() const {
    UIElement* e = m_scrollable.get();
    return alive(e) ? static_cast<UIDraggable*>(e) : nullptr;
}

UIElement* UIScrollView::viewArea() const {
    UIElement* e = m_viewArea.get();
    return alive(e) ? e : nullptr;
}

UIElement* UIScrollView::pagePlaceholder() const {
    UIElement* e = m_pagePlaceholder.get();
    return alive(e) ? e : nullptr;
}

UIElement* UIScrollView::fadeElement(FadeSide side) const {
    UIElement* e = m_fades[side].get();
    return alive(e) ? e : nullptr;
}

vec2f UIScrollView::scrollableSize() const {
    UIDraggable* content = scrollable();
    if (!content)
        return {};
    const auto [w, h] = content->getSize();
    return {w, h};
}

vec2f UIScrollView::viewAreaSize() const {
    UIElement* area = viewArea();
    if (!area)
        return {};
    const auto [w, h] = area->getSize();
    return {w, h};
}

vec2f UIScrollView::scrollPosition() const {
    UIDraggable* content = scrollable();
    return content ? clampOffset(content->offset(), scrollableSize()) : vec2f{};
}

void UIScrollView::insertChild(int index, UIElement* child) {
    m_dirty = true;
    if (!child)
        return;
    if (auto* bar = dynamic_cast<IScrollBar*>(child)) {
        attachScrollBar(bar);
        UIElement::insertChild(index, child);
        return;
    }
    UIDraggable* content = scrollable();
    if (!content)
        return;
    // Appending to the view (as the markup reader does) appends to the content, after its placeholder.
    const int count = static_cast<int>(childCount());
    content->insertChild(index < 0 || index >= count ? static_cast<int>(content->childCount()) : index,
                         child);
}

void UIScrollView::clearContent() {
    UIDraggable* content = scrollable();
    UIElement* placeholder = pagePlaceholder();
    if (placeholder)
        placeholder->removeFromParent();
    if (content) {
        content->removeAllChildren();
        if (placeholder)
            content->appendChild(placeholder);
    }
    m_dirty = true;
}

// --- Scrolling
// -------------------------------------------------------------------------------------------------

bool UIScrollView::scrollTo(vec2f offset) {
    UIDraggable* content = scrollable();
    if (!content)
        return false;
    content->scrollTo(offset, 0.0f);
    return true;
}

bool UIScrollView::scrollToAnimated(vec2f offset, std::int64_t durationMs) {
    UIDraggable* content = scrollable();
    if (!content)
        return false;
    content->scrollTo(offset, static_cast<float>(durationMs));
    return true;
}

void UIScrollView::scrollBy(vec2f delta, std::int64_t durationMs) {
    if (UIDraggable* content = scrollable())
        content->scrollBy(delta, static_cast<float>(durationMs));
}

void UIScrollView::scrollToCell(int column, int row) {
    UIDraggable* content = scrollable();
    if (!content || !viewArea())
        return;
    const vec2f cell = cellSize();
    content->scrollTo({static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y}, 0.0f);
}

vec2f UIScrollView::cellSize() const {
    const vec2f content = scrollableSize();
    if (m_gridSize) {
        const float c = static_cast<float>(m_gridSize->first);
        const float r = static_cast<float>(m_gridSize->second);
        return {c < kTiny ? 0.0f : content.x / c, r < kTiny ? 0.0f : content.y / r};
    }
    const vec2f step = viewAreaSize() * 0.1f;
    vec2f cell;
    for (int axis = 0; axis < 2; ++axis) {
        const float n = step[axis] < kTiny ? 0.0f : std::round(content[axis] / step[axis]);
        cell[axis] = n < kTiny ? 0.0f : content[axis] / n;
    }
    return cell;
}

void UIScrollView::applyFlagsToContent() {
    if (UIDraggable* content = scrollable())
        content->setFlags(m_flags);
}

void UIScrollView::setHorizontalScroll(bool on) {
    UIDraggable* content = scrollable();
    if (!content)
        return;
    m_flags = on ? (m_flags | 0x02u) : (m_flags & ~0x02u);
    content->setWidthMode(on ? SizeAuto : SizeFill);
    if (m_horizontalBar)
        m_horizontalBar->setScrollable(on);
    applyFlagsToContent();
    m_dirty = true;
}

void UIScrollView::setVerticalScroll(bool on) {
    UIDraggable* content = scrollable();
    if (!content)
        return;
    m_flags = on ? (m_flags | 0x01u) : (m_flags & ~0x01u);
    content->setHeightMode(on ? SizeAuto : SizeFill);
    if (m_verticalBar)
        m_verticalBar->setScrollable(on);
    applyFlagsToContent();
    m_dirty = true;
}

void UIScrollView::setMouseDrag(bool on) {
    m_flags = on ? (m_flags | 0x10u) : (m_flags & ~0x10u);
    applyFlagsToContent();
}

void UIScrollView::setScrollbarOverlap(bool on) {
    m_scrollbarOverlap = on;
    m_dirty = true;
}

void UIScrollView::setGridSize(std::uint32_t columns, std::uint32_t rows) {
    if (columns == 0 && rows == 0)
        m_gridSize.reset();
    else
        m_gridSize = std::make_pair(columns, rows);
}

bool UIScrollView::isScrolledToBottom() const {
    return scrollableSize().y - scrollPosition().y - height() == 0.0f;
}

// --- Layout
// ----------------------------------------------------------------------------------------------------

void UIScrollView::beforeLayout() {
    m_dirty = false;
}

void UIScrollView::afterLayout() {
    if (UIElement* area = viewArea())
        layoutViewArea(area, false);
}

void UIScrollView::fitToChildren() {
    UIElement::fitToChildren();
    autoSize();
}

void UIScrollView::layoutViewArea(UIElement* area, bool keepPlaceholder) {
    const float w = width();
    const float h = height();
    const vec2f old{area->width(), area->height()};
    const bool horizontal = m_horizontalBar && (m_flags & 0x02);
    const bool vertical = m_verticalBar && (m_flags & 0x01);
    const float hThick = horizontal ? std::min(m_horizontalBar->thickness(), w / 4.0f) : 0.0f;
    const float vThick = vertical ? std::min(m_verticalBar->thickness(), h / 4.0f) : 0.0f;
    const float viewW = w - vThick;
    const float viewH = h - hThick;
    const bool barLeft = m_verticalBar && m_verticalBar->alignment() == AlignLeft;
    const bool barTop = m_horizontalBar && m_horizontalBar->alignment() == AlignTop;
    if (m_scrollbarOverlap) {
        area->setPosition(0.0f, 0.0f);
        area->setSize(w, h);
    } else {
        area->setPosition(barLeft ? vThick : 0.0f, barTop ? hThick : 0.0f);
        area->setSize(viewW, viewH);
    }
    if (vertical)
        m_verticalBar->setGeometry({barLeft ? 0.0f : w - vThick, 0.0f}, {vThick, viewH});
    if (horizontal)
        m_horizontalBar->setGeometry({0.0f, barTop ? 0.0f : h - hThick}, {viewW, hThick});
    UIDraggable* content = scrollable();
    const vec2f now{area->width(), area->height()};
    if (std::fabs(now.x - old.x) >= kTiny || std::fabs(now.y - old.y) >= kTiny) {
        onViewAreaResize.invoke(this, now);
        UIElement* placeholder = pagePlaceholder();
        if (!keepPlaceholder && placeholder && content &&
            (placeholder->width() != now.x || placeholder->height() != now.y)) {
            placeholder->setSize(now.x, now.y);
            updateScrollBars(content, area);
        }
    }
    if (content)
        updateScrollBars(content, area);
}

void UIScrollView::updateScrollBars(UIDraggable* content, UIElement* area) {
    const auto [cw, ch] = content->getSize();
    const auto [vw, vh] = area->getSize();
    const vec2f ratio{cw < kTiny ? 0.0f : vw / cw, ch < kTiny ? 0.0f : vh / ch};
    const vec2f position = content->relativeOffset();
    if (m_horizontalBar && (m_flags & 0x02)) {
        m_horizontalBar->setCursor(position.x, ratio.x);
        m_horizontalBar->setScrollable(ratio.x < 0.999f);
    }
    if (m_verticalBar && (m_flags & 0x01)) {
        m_verticalBar->setCursor(position.y, ratio.y);
        m_verticalBar->setScrollable(ratio.y < 0.999f);
    }
}

void UIScrollView::autoSize() {
    const vec2f s = scrollableSize();
    bool changed = false;
    if (widthMode() == SizeAuto) {
        const float w = std::min(maxWidth(), s.x);
        changed = std::fabs(width() - w) > kTiny;
        setWidth(w);
        completeTransitionOf(PropertyWidth);
        if (m_horizontalBar && (m_flags & 0x02))
            m_horizontalBar->setScrollable(s.x > maxWidth());
    }
    if (heightMode() == SizeAuto) {
        const float h = std::min(maxHeight(), s.y);
        changed = changed || std::fabs(height() - h) > kTiny;
        setHeight(h);
        completeTransitionOf(PropertyHeight);
        if (m_verticalBar && (m_flags & 0x01))
            m_verticalBar->setScrollable(s.y > maxHeight());
    }
    UIElement* area = viewArea();
    if ((s != m_lastContentSize || changed) && area) {
        layoutViewArea(area, false);
        if (UIDraggable* content = scrollable())
            content->scrollBy({0.0f, 0.0f});
    }
    m_lastContentSize = s;
}

// --- Frame
// -----------------------------------------------------------------------------------------------------

void UIScrollView::onUpdate() {
    UIDraggable* content = scrollable();
    if (!content || !viewArea())
        return;
    const float dt = static_cast<float>(UIEnvironment::current().frameDurationNs()) / 1e9f;
    if (m_autoScrollActive) {
        m_autoScrollActive = TextSelectionManager::instance().isActive();
        if (std::fabs(m_autoScrollVelocity.x) >= kTiny || std::fabs(m_autoScrollVelocity.y) >= kTiny) {
            if (!content->physics().held())
                content->hold();
            content->scrollBy(m_autoScrollVelocity * dt, 1.0f);
        }
    }
    if (!m_autoScrollActive)
        stopSelectionAutoScroll();
    if (m_dirty)
        requestLayout(true, true);
    updateFades();
    autoSize();
}

void UIScrollView::setFade(FadeSide side, std::string_view value) {
    const FadeValue fade(value);
    UIElement* strip = fadeElement(side);
    if (!fade.valid() || !strip)
        return;
    m_fadeLengths[side] = fade.size();
    fade.applyTo(*strip, side == TopFade || side == BottomFade);
}

void UIScrollView::updateFades() {
    const vec2f position = scrollPosition();
    const vec2f content = scrollableSize();
    const float distances[4] = {position.y, content.y - position.y - height(), position.x,
                                content.x - position.x - width()};
    for (int side = 0; side < 4; ++side) {
        UIElement* strip = fadeElement(static_cast<FadeSide>(side));
        if (!strip)
            continue;
        const std::uint32_t axis = side <= BottomFade ? 0x01u : 0x02u;
        const float length = m_fadeLengths[side];
        const bool visible = (m_flags & axis) && length > 1.0f;
        strip->setVisible(visible);
        if (visible)
            strip->setOpacity(std::max(0.0f, std::min(distances[side] / length, 1.0f)));
    }
}

// --- Text selection auto-scroll
// -------------------------------------------------------------------------------

void UIScrollView::onSelectionStarted(UIElement* element) {
    if (!element || dead())
        return;
    UIElement* parent = element->parent();
    if (parent && (parent == this || isAncestorOf(parent))) {
        m_autoScrollActive = true;
        startSelectionAutoScroll();
    }
}

void UIScrollView::startSelectionAutoScroll() {
    if (m_selectionEndConnection)
        m_selectionEndConnection->disconnect();
    m_selectionEndConnection =
        TextSelectionManager::instance().selectionFinished.connect([this](std::string) {
            if (UIDraggable* content = scrollable(); content && content->physics().held())
                content->unhold();
            m_autoScrollVelocity = {};
            m_autoScrollActive = false;
        });
    if (m_moveListener)
        return;
    m_moveListener = MVTouchState::instance()->addMoveListener([this](float px, float py) {
        if (!m_autoScrollActive || dead())
            return;
        const vec2f p = fromDevice(px, py);
        const renderer::canvas::RectF r = getGlobalRect(false);
        const float pad = m_textSelectionScrollPadding;
        m_autoScrollVelocity = {};
        if (p.x > r.left + pad && p.x < r.right - pad && p.y > r.top + pad && p.y < r.bottom - pad)
            return;
        const float dx =
            p.x < r.left + pad ? p.x - (r.left + pad) : (p.x > r.right - pad ? p.x - (r.right - pad) : 0.0f);
        const float dy =
            p.y < r.top + pad ? p.y - (r.top + pad) : (p.y > r.bottom - pad ? p.y - (r.bottom - pad) : 0.0f);
        m_autoScrollVelocity = vec2f{dx, dy} * m_autoScrollSpeed;
    });
}

void UIScrollView::stopSelectionAutoScroll() {
    if (m_selectionEndConnection) {
        m_selectionEndConnection->disconnect();
        m_selectionEndConnection.reset();
    }
    if (m_moveListener) {
        MVTouchState::instance()->removeMoveListener(m_moveListener);
        m_moveListener = 0;
    }
}

} // namespace F2
