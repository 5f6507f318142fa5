#include "engine/ui/controls/UIScrollBarNew.h"

#include "engine/text/StringUtils.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/controls/IScrollViewControl.h"
#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/widgets/LayoutKeywords.h"
#include "engine/ui/widgets/ScrollThumb.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr float kTiny = 0x1p-22f;

UIScrollBarNew* barOf(UIElement* element) {
    return static_cast<UIScrollBarNew*>(element);
}

float number(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

bool alive(UIElement* element) {
    return element && !element->dead();
}

void addClasses(UIElement* part, std::string_view text) {
    if (!part)
        return;
    for (const std::string& name : splitStringByChar(text, ' '))
        part->addStyleClass(name);
}

std::string classesOf(UIElement* part) {
    return part ? part->getAttribute("classes") : std::string();
}

void registerAttributes(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "spin1_classes", [](E e, V v) { return addClasses(barOf(e)->spinBack(), v), true; },
        [](E e) { return classesOf(barOf(e)->spinBack()); });
    table.registerAttribute(
        "spin2_classes", [](E e, V v) { return addClasses(barOf(e)->spinForward(), v), true; },
        [](E e) { return classesOf(barOf(e)->spinForward()); });
    table.registerAttribute(
        "cursor_classes", [](E e, V v) { return addClasses(barOf(e)->cursor(), v), true; },
        [](E e) { return classesOf(barOf(e)->cursor()); });
    table.registerAttribute(
        "scroll_classes", [](E e, V v) { return addClasses(barOf(e)->track(), v), true; },
        [](E e) { return classesOf(barOf(e)->track()); });
    table.registerAttribute(
        "scroll_size", [](E e, V v) { return barOf(e)->setScrollSize(number(v)), true; },
        [](E e) { return fmt::format("{}", barOf(e)->scrollSize()); });
    table.registerAttribute(
        "bar_min_size", [](E e, V v) { return barOf(e)->setBarMinSize(number(v)), true; },
        [](E e) { return fmt::format("{}", barOf(e)->barMinSize()); });
    table.registerAttribute(
        "spin_size", [](E e, V v) { return barOf(e)->setSpinSize(number(v)), true; },
        [](E e) { return fmt::format("{}", barOf(e)->spinSize()); });
    table.registerAttribute(
        "scroll_fading", [](E e, V v) { return barOf(e)->setScrollFading(stringToBool(v)), true; },
        [](E e) {
            return std::string((barOf(e)->showReasons() & UIScrollBarNew::AlwaysShow) ? "false" : "true");
        });
    table.registerAttribute(
        "alignment", [](E e, V v) { return barOf(e)->setAlignment(parseAlignment(v)), true; },
        [](E e) { return alignmentName(barOf(e)->alignment()); });
    table.fallbackSetter = &AttributeRegistry::setOnElement;
    table.fallbackGetter = &AttributeRegistry::getFromElement;
}

const bool g_registered = (UIScrollBarNew::registerClass(), true);

} // namespace

DragPhysics::Params UIScrollBarNew::cursorParams() {
    DragPhysics::Params p;
    p.friction = 1e6f;
    p.constantDeceleration = 1e6f;
    p.overscrollResistance = 1e6f; // kept at its limit 1: hard bounds
    p.springStiffness = 100.0f;
    p.damping = 10.0f;
    p.minSpringForce = 100.0f;
    p.wheelStep = 0.2f;
    p.wheelTimeout = 0.1f;
    p.velocityTimeConstant = 0.01f;
    p.maxVelocity = 3000.0f;
    return p;
}

UIScrollBarNew::UIScrollBarNew(bool vertical)
    : m_alignment(vertical ? AlignRight : AlignBottom)
    , m_vertical(vertical) {
    registerTrackedDrawing<UIScrollBarNew>();
    m_barControl = std::make_shared<ScrollBarControlImpl>(this);
    auto* cursor = new UIDraggable();
    auto* track = new UIElement();
    auto* forward = new UIElement();
    auto* back = new UIElement();
    m_cursor = cursor->ref();
    m_track = track->ref();
    m_spinForward = forward->ref();
    m_spinBack = back->ref();
    setName(vertical ? "vroot" : "hroot");
    cursor->setName(vertical ? "vcursor" : "hcursor");
    track->setName(vertical ? "vscrollbar" : "hscrollbar");
    forward->setName(vertical ? "vspin+" : "hspin+");
    back->setName(vertical ? "vspin-" : "hspin-");
    track->setSolid(true);
    forward->setSolid(true);
    back->setSolid(true);
    track->appendChild(cursor);
    UIElement::insertChild(static_cast<int>(childCount()), track);
    UIElement::insertChild(static_cast<int>(childCount()), forward);
    UIElement::insertChild(static_cast<int>(childCount()), back);
    setOpacity(0.0f);
    m_showReasons = AlwaysShow;
    cursor->physics().setParams(cursorParams());
    cursor->setFlags(vertical ? 0x91u : 0x92u);
    track->events().pointerMove.assign(kInteractionKey, [this](UIElement*, float x, float y) {
        m_lastPointerCoord = along(x, y);
        return false;
    });
}

UIScrollBarNew::~UIScrollBarNew() {
    m_barControl->forgetBar();
}

void UIScrollBarNew::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = elementClassInfo<UIScrollBarNew>();
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        for (ElementClassInfo* tag : {&registerElementClass<UIScrollBarHorizontalNew>("hscrollbar"),
                                      &registerElementClass<UIScrollBarVerticalNew>("vscrollbar")}) {
            tag->base = &record;
            tag->attributes = &attributeTable();
        }
        return true;
    }();
    (void)done;
    (void)g_registered;
}

AttributeRegistry& UIScrollBarNew::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerAttributes(*created);
        return created;
    }();
    return *table;
}

void UIScrollBarNew::insertChild(int, UIElement* child) {
    if (!child || child->parent() || child == this)
        return;
    for (const auto& dropped : m_dropped)
        if (dropped.get() == child)
            return;
    m_dropped.emplace_back(child);
}

bool UIScrollBarNew::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIScrollBarNew::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIScrollBarNew*>(this));
}

// --- Parts
// -----------------------------------------------------------------------------------------------------

UIElement* UIScrollBarNew::track() const {
    UIElement* e = m_track.get();
    return alive(e) ? e : nullptr;
}

UIDraggable* UIScrollBarNew::cursor() const {
    UIElement* e = m_cursor.get();
    return alive(e) ? static_cast<UIDraggable*>(e) : nullptr;
}

UIElement* UIScrollBarNew::spinForward() const {
    UIElement* e = m_spinForward.get();
    return alive(e) ? e : nullptr;
}

UIElement* UIScrollBarNew::spinBack() const {
    UIElement* e = m_spinBack.get();
    return alive(e) ? e : nullptr;
}

UIScrollBarNew::Parts UIScrollBarNew::parts() const {
    return {track(), cursor(), spinForward(), spinBack()};
}

std::shared_ptr<IScrollBarControl> UIScrollBarNew::control() const {
    return m_barControl;
}

// --- Settings
// --------------------------------------------------------------------------------------------------

void UIScrollBarNew::setScrollSize(float size) {
    const bool changed = std::fabs(size - m_scrollSize) >= kTiny;
    m_scrollSize = size;
    if (changed && m_viewControl)
        m_viewControl->requestLayout();
}

void UIScrollBarNew::setBarMinSize(float size) {
    const bool changed = std::fabs(size - m_barMinSize) >= kTiny;
    m_barMinSize = size;
    if (changed && m_viewControl)
        m_viewControl->requestLayout();
}

void UIScrollBarNew::setAlignment(std::int32_t alignment) {
    const bool changed = alignment != m_alignment;
    m_alignment = alignment;
    if (changed && m_viewControl)
        m_viewControl->requestLayout();
}

void UIScrollBarNew::setScrollFading(bool on) {
    m_showReasons = on ? (m_showReasons & ~AlwaysShow) : (m_showReasons | AlwaysShow);
}

// --- The view's side
// -------------------------------------------------------------------------------------------

float UIScrollBarNew::thickness() const {
    if (isVisible() && m_scrollSize > 0.0f && (m_notScrollable == 0 || opacity() > 0.1f))
        return m_scrollSize;
    return 0.0f;
}

void UIScrollBarNew::setCursor(float fraction, float ratio) {
    m_cursorFraction = fraction;
    m_cursorRatio = ratio;
    UIElement* track = this->track();
    UIDraggable* cursor = this->cursor();
    // The view does not fight a cursor the user is dragging.
    if (!track || !cursor || cursor->isActive())
        return;
    const float length = m_vertical ? track->height() : track->width();
    const float size = ScrollThumb::length(length, ratio, m_barMinSize);
    if (m_vertical)
        cursor->setHeight(size);
    else
        cursor->setWidth(size);
    const float at = ScrollThumb::offset(length, size, fraction);
    cursor->moveElementToOffset(m_vertical ? vec2f{0.0f, at} : vec2f{at, 0.0f});
}

void UIScrollBarNew::setGeometry(vec2f position, vec2f size) {
    if (std::fabs(x() - position.x) < kTiny && std::fabs(y() - position.y) < kTiny &&
        std::fabs(width() - size.x) < kTiny && std::fabs(height() - size.y) < kTiny)
        return;
    const Margins margins = getMargins();
    float dx = 0.0f, dy = 0.0f;
    if (m_alignment == AlignRight)
        dx = -margins.right;
    else if (m_alignment == AlignLeft)
        dx = margins.left;
    else if (m_alignment == AlignTop)
        dy = margins.top;
    else if (m_alignment == AlignBottom)
        dy = -margins.bottom;
    setX(position.x + dx);
    setY(position.y + dy);
    setWidth(size.x);
    setHeight(size.y);
}

void UIScrollBarNew::setScrollable(bool scrollable) {
    const std::uint8_t value = scrollable ? 0 : 1;
    const bool changed = value != m_notScrollable;
    m_notScrollable = value;
    if (changed && m_viewControl)
        m_viewControl->requestLayout();
}

bool UIScrollBarNew::isTrackUnderPointer() const {
    UIElement* track = this->track();
    return track && track->isUnderPointer();
}

// --- Layout and fading
// -----------------------------------------------------------------------------------------

void UIScrollBarNew::layoutParts() {
    const Parts p = parts();
    if (!p)
        return;
    auto [track, cursor, forward, back] = p;
    const float length = m_vertical ? height() : width();
    const float breadth = m_vertical ? width() : height();
    auto lengthOf = [this](UIElement* e) { return m_vertical ? e->height() : e->width(); };
    auto setLength = [this](UIElement* e, float v) { m_vertical ? e->setHeight(v) : e->setWidth(v); };
    auto setBreadth = [this](UIElement* e, float v) { m_vertical ? e->setWidth(v) : e->setHeight(v); };
    setBreadth(forward, breadth);
    setBreadth(back, breadth);
    // Spin buttons that would take more than half the bar go (judged by the lengths the last layout left).
    const float spin = 2.0f * (lengthOf(forward) + lengthOf(back)) > length ? 0.0f : m_spinSize;
    setLength(forward, spin);
    setLength(back, spin);
    track->setWidthMode(SizeFixed);
    track->setHeightMode(SizeFixed);
    track->setHorizontalAlignment(AlignCenter);
    track->setVerticalAlignment(AlignCenter);
    setBreadth(track, breadth);
    const float trackLength = length - lengthOf(forward) - lengthOf(back);
    const bool resized = std::fabs(trackLength - lengthOf(track)) >= kTiny;
    setLength(track, trackLength);
    for (UIElement* e : {forward, back, static_cast<UIElement*>(cursor)}) {
        if (m_vertical) {
            e->setHeightMode(SizeFixed);
            e->setWidthMode(SizeFill);
        } else {
            e->setWidthMode(SizeFixed);
            e->setHeightMode(SizeFill);
        }
    }
    if (m_vertical) {
        forward->setVerticalAlignment(AlignBottom);
        forward->setHorizontalAlignment(AlignCenter);
        back->setVerticalAlignment(AlignTop);
        back->setHorizontalAlignment(AlignCenter);
    } else {
        forward->setHorizontalAlignment(AlignRight);
        forward->setVerticalAlignment(AlignCenter);
        back->setHorizontalAlignment(AlignLeft);
        back->setVerticalAlignment(AlignCenter);
    }
    // The view placed the cursor for the track it knew.
    if (resized)
        setCursor(m_cursorFraction, m_cursorRatio);
}

void UIScrollBarNew::startFade(float target, float delay) {
    auto animation = OpacityAnimation::create(m_fadeDuration, target);
    // The bar stays visible at opacity 0: visibility decides whether it fades at all.
    animation.syncVisibility = false;
    animation.delay = delay;
    addAnimation(animation.build());
}

void UIScrollBarNew::updateFade() {
    if (!isVisible())
        return;
    if (m_showReasons != 0 && m_notScrollable == 0) {
        if (m_fadeState != FadeShown) {
            m_fadeState = FadeShown;
            stopAnimations();
            startFade(1.0f, 0.0f);
        }
    } else if (m_fadeState != FadeHidden) {
        m_fadeState = FadeHidden;
        startFade(0.0f, m_fadeDelay);
    }
}

void UIScrollBarNew::fadeOut() {
    if (!isVisible() || m_fadeState == FadeHidden)
        return;
    m_fadeState = FadeHidden;
    startFade(0.0f, m_fadeDelay);
}

// --- Binding and handlers
// --------------------------------------------------------------------------------------

void UIScrollBarNew::bindScrollView(std::shared_ptr<IScrollViewControl> viewControl,
                                    std::shared_ptr<IScrollBarControl>& barControl) {
    m_viewControl = std::move(viewControl);
    barControl = m_barControl;
    hookInteraction();
    hookVisibility();
}

void UIScrollBarNew::setReason(std::uint32_t reason, bool on) {
    m_showReasons = on ? (m_showReasons | reason) : (m_showReasons & ~reason);
}

bool UIScrollBarNew::onCursorMoved() {
    UIDraggable* cursor = this->cursor();
    if (!cursor || !m_viewControl)
        return true;
    const vec2f t = cursor->relativeOffset();
    if (m_viewControl->setRelativePosition(m_vertical ? t.y : t.x))
        return true;
    // The view does not follow (its content is not held): put the cursor back where the content is.
    cursor->stopMotion();
    const float content = m_viewControl->contentSize();
    const float view = m_viewControl->viewSize();
    const float range = content - view;
    setCursor(std::fabs(range) < kTiny ? 0.0f : m_viewControl->scrollPosition() / range,
              std::fabs(content) < kTiny ? 0.0f : view / content);
    return true;
}

void UIScrollBarNew::hookInteraction() {
    const Parts p = parts();
    if (!p)
        return;
    auto [track, cursor, forward, back] = p;
    track->events().press.assign(kInteractionKey, [this](UIElement*, float, float) {
        UIDraggable* cursor = this->cursor();
        if (cursor && m_viewControl)
            m_viewControl->scrollPages(m_lastPointerCoord > (m_vertical ? cursor->y() : cursor->x()) ? 1
                                                                                                     : -1);
        return true;
    });
    back->events().press.assign(kInteractionKey, [this](UIElement*, float, float) {
        if (m_viewControl)
            m_viewControl->scrollSteps(-1);
        return true;
    });
    forward->events().press.assign(kInteractionKey, [this](UIElement*, float, float) {
        if (m_viewControl)
            m_viewControl->scrollSteps(1);
        return true;
    });
    cursor->events().press.assign(kInteractionKey, [this](UIElement*, float, float) {
        if (m_viewControl)
            m_viewControl->beginDrag();
        return true;
    });
    // A press on the cursor that ends without moving it gives the content back, which would otherwise stay
    // held (no drag, so no stop follows).
    cursor->events().release.assign(kInteractionKey, [this](UIElement*, float, float) {
        UIDraggable* cursor = this->cursor();
        if (cursor && cursor->dragState() == UIDraggable::Pressed && m_viewControl)
            m_viewControl->endDrag();
        return false;
    });
    cursor->onDragStart.assign(kInteractionKey, [this](UIDraggable*) {
        if (UIElement* track = this->track())
            track->setFocus();
        if (m_viewControl)
            m_viewControl->beginDrag();
        return true;
    });
    cursor->onMove.assign(kInteractionKey,
                          [this](UIDraggable*, const vec2f&, const vec2f&) { return onCursorMoved(); });
    cursor->onStop.assign(kInteractionKey, [this](UIDraggable*) {
        if (UIElement* track = this->track())
            track->removeFocus();
        if (m_viewControl)
            m_viewControl->endDrag();
        return true;
    });
}

void UIScrollBarNew::hookVisibility() {
    const Parts p = parts();
    if (!p)
        return;
    auto [track, cursor, forward, back] = p;
    auto hover = [this](UIElement* part, std::uint32_t reason) {
        part->events().pointerEnter.assign(kVisibilityKey, [this, reason](UIElement*) {
            setReason(reason, true);
            return true;
        });
        part->events().pointerLeave.assign(kVisibilityKey, [this, reason](UIElement*) {
            setReason(reason, false);
            return true;
        });
    };
    hover(cursor, PointerOverCursor);
    hover(track, PointerOverTrack);
    hover(forward, PointerOverForward);
    hover(back, PointerOverBack);
    cursor->onDragStart.assign(kVisibilityKey, [this](UIDraggable*) {
        setReason(CursorDragged, true);
        return true;
    });
    cursor->onStop.assign(kVisibilityKey, [this](UIDraggable*) {
        setReason(CursorDragged, false);
        return true;
    });
    if (!m_viewControl)
        return;
    // These live on the view's content, which may outlive the bar.
    auto reason = [self = ref()](std::uint32_t which, bool on) {
        return [self, which, on] {
            if (auto* bar = static_cast<UIScrollBarNew*>(self.get()))
                bar->setReason(which, on);
        };
    };
    m_viewControl->onScrollStart(reason(ContentDragged, true));
    m_viewControl->onRelease(reason(ContentDragged, false));
    m_viewControl->onScrollStop(reason(ContentDragged, false));
    m_viewControl->onHover(reason(PointerOverCursor, true));
    m_viewControl->onLeave(reason(PointerOverCursor, false));
}

} // namespace F2
