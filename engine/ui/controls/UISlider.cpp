#include "engine/ui/controls/UISlider.h"

#include "engine/renderer/MVTouchState.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/controls/UIScrollBarNew.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr float kTiny = 0x1p-22f;

UISlider* sliderOf(UIElement* element) {
    return static_cast<UISlider*>(element);
}

float number(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

void registerAttributes(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "cursor_classes",
        [](E e, V v) {
            if (UIDraggable* cursor = sliderOf(e)->cursor())
                for (const std::string& name : splitStringByChar(v, ' '))
                    cursor->addStyleClass(name);
            return true;
        },
        [](E e) {
            UIDraggable* cursor = sliderOf(e)->cursor();
            return cursor ? cursor->getAttribute("classes") : std::string();
        });
    table.registerAttribute(
        "range",
        [](E e, V v) {
            const std::vector<std::string> parts = splitStringByChar(v, ',');
            if (parts.size() == 2)
                sliderOf(e)->setRange(number(parts[0]), number(parts[1]));
            return true;
        },
        [](E e) { return fmt::format("{},{}", sliderOf(e)->rangeFrom(), sliderOf(e)->rangeTo()); });
    table.registerAttribute(
        "value", [](E e, V v) { return sliderOf(e)->setValue(number(v)), true; },
        [](E e) { return fmt::format("{}", sliderOf(e)->value()); });
    table.registerAttribute(
        "dir",
        [](E e, V v) {
            if (v == "vertical")
                sliderOf(e)->setVertical(true);
            else if (v == "horizontal")
                sliderOf(e)->setVertical(false);
            return true;
        },
        [](E e) { return std::string(sliderOf(e)->isVertical() ? "vertical" : "horizontal"); });
    table.fallbackSetter = &AttributeRegistry::setOnElement;
    table.fallbackGetter = &AttributeRegistry::getFromElement;
}

const bool g_registered = (UISlider::registerClass(), true);

} // namespace

UISlider::UISlider() {
    registerTrackedDrawing<UISlider>();
    auto* cursor = new UIDraggable();
    cursor->setName("slider-cursor");
    setClipChildren(true);
    cursor->setFlags(0x91);
    cursor->physics().setParams(UIScrollBarNew::cursorParams());
    cursor->setZIndex(1);
    cursor->setSnapToPixels(false);
    cursor->setWidthMode(SizeAuto);
    cursor->setHeightMode(SizeAuto);
    UIElement::insertChild(static_cast<int>(childCount()), cursor);
    m_cursor = cursor->ref();
    cursor->onMove.assign(kCursorKey,
                          [this](UIDraggable*, const vec2f&, const vec2f&) { return onCursorMoved(); });
}

UISlider::~UISlider() = default;

void UISlider::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UISlider>("slider");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

AttributeRegistry& UISlider::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerAttributes(*created);
        return created;
    }();
    return *table;
}

bool UISlider::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UISlider::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UISlider*>(this));
}

UIDraggable* UISlider::cursor() const {
    UIElement* e = m_cursor.get();
    return e && !e->dead() ? static_cast<UIDraggable*>(e) : nullptr;
}

void UISlider::insertChild(int index, UIElement* child) {
    if (!child)
        return;
    if (child->name().view() == "cursor") {
        if (UIDraggable* cursor = this->cursor())
            cursor->insertChild(index, child);
        return;
    }
    UIElement::insertChild(index, child);
}

bool UISlider::isVertical() const {
    UIDraggable* cursor = this->cursor();
    return cursor && (cursor->flags() & UIDraggable::Vertical);
}

void UISlider::setVertical(bool vertical) {
    UIDraggable* cursor = this->cursor();
    if (!cursor)
        return;
    const std::uint32_t bits = cursor->flags();
    cursor->setFlags(vertical ? ((bits & ~0x02u) | 0x01u) : ((bits & ~0x01u) | 0x02u));
}

float UISlider::clampToRange(float value) const {
    const float lo = std::min(m_rangeFrom, m_rangeTo);
    const float hi = std::max(m_rangeFrom, m_rangeTo);
    return value < lo ? lo : (value > hi ? hi : value);
}

float UISlider::fractionOf(float value) const {
    const float span = m_rangeTo - m_rangeFrom;
    return std::fabs(span) < kTiny ? 0.0f : (value - m_rangeFrom) / span;
}

float UISlider::valueAt(float fraction) const {
    return m_rangeFrom + (m_rangeTo - m_rangeFrom) * fraction;
}

void UISlider::setValue(float value) {
    m_value = clampToRange(value);
    updateCursor(false);
}

void UISlider::setRange(float from, float to) {
    m_rangeFrom = from;
    m_rangeTo = to;
    updateCursor(true);
}

void UISlider::updateCursor(bool animated) {
    UIDraggable* cursor = this->cursor();
    if (!cursor)
        return;
    const int a = isVertical() ? 1 : 0;
    const DragPhysics::Bounds& b = cursor->bounds();
    const float length = a == 1 ? b.maxY - b.minY : b.maxX - b.minX;
    const vec2f current = cursor->offset();
    vec2f target = current;
    target[a] = fractionOf(m_value) * length;
    const float duration =
        animated ? std::min(0.5f, std::fabs(current[a] - target[a]) / m_cursorSpeed) : 0.0f;
    cursor->scrollTo(target, duration * 1000.0f);
}

bool UISlider::onCursorMoved() {
    UIDraggable* cursor = this->cursor();
    if (!cursor)
        return false;
    const vec2f t = cursor->relativeOffset();
    m_value = valueAt(isVertical() ? t.y : t.x);
    valueChanged.emit(m_value);
    return onValueChanged.invoke(this, m_value);
}

void UISlider::pressAt(float x, float y) {
    UIDraggable* cursor = this->cursor();
    if (!cursor || cursor->isMoving())
        return;
    const bool vertical = isVertical();
    const float length = vertical ? getHeight() : getWidth();
    // A slider of no length has nowhere to jump to.
    if (std::fabs(length) < kTiny)
        return;
    m_value = clampToRange(valueAt((vertical ? y : x) / length));
    updateCursor(false);
    // The cursor takes the press as if it had been pressed there, so that a drag continues from this point.
    const float cx = x - cursor->x();
    const float cy = y - cursor->y();
    const ElementRef keep = cursor->ref();
    MVTouchState* touch = MVTouchState::instance();
    if (std::find(touch->m_pressedElements.begin(), touch->m_pressedElements.end(), cursor) ==
        touch->m_pressedElements.end())
        touch->m_pressedElements.push_back(cursor);
    cursor->onPress(cx, cy);
    if (keep.get() && cursor->eventsIfAny())
        cursor->events().press.invoke(cursor, cx, cy);
}

} // namespace F2
