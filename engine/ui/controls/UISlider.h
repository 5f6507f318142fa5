#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/element/HandlerList.h"
#include "engine/ui/element/UIElement.h"

namespace F2 {

class AttributeRegistry;
class UIDraggable;

// A value between two range bounds, shown by one draggable cursor that moves along the slider's axis
// (markup "slider"; a child named "cursor" becomes the cursor's visual). The cursor's place maps linearly
// onto the value; the range may run backwards. The user drags the cursor or presses anywhere to jump
// there; every change of the cursor's place recomputes the value and reports it. Main thread only.
class UISlider : public UIElement {
public:
    static constexpr int kCursorKey = 2111;

    UISlider();
    ~UISlider() override;

    // (slider, value)
    BasicHandlerList<UISlider*, float> onValueChanged;
    signal<void(float)> valueChanged;

    float value() const { return m_value; }
    // Clamped to the range; the cursor's resulting move reports the value.
    void setValue(float value);
    float rangeFrom() const { return m_rangeFrom; }
    float rangeTo() const { return m_rangeTo; }
    void setRange(float from, float to);
    bool isVertical() const;
    void setVertical(bool vertical);
    UIDraggable* cursor() const;
    float cursorSpeed() const { return m_cursorSpeed; }

    static void registerClass();
    static AttributeRegistry& attributeTable();

    void insertChild(int index, UIElement* child) override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void afterLayout() override { updateCursor(true); }
    void onPress(float x, float y) override { pressAt(x, y); }

private:
    float clampToRange(float value) const;
    float fractionOf(float value) const;
    float valueAt(float fraction) const;
    void updateCursor(bool animated);
    bool onCursorMoved();
    void pressAt(float x, float y);

    ElementRef m_cursor;
    float m_value = 0.0f;
    float m_rangeFrom = 0.0f;
    float m_rangeTo = 1.0f;
    float m_cursorSpeed = 900.0f;
};

} // namespace F2
