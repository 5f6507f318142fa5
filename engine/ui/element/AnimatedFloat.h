#pragma once

#include "engine/ui/animation/TransitionTimer.h"

#include <memory>

namespace F2 {

struct TransitionSpec;

// Ids by which an element's change callbacks name the property that changed; 12, 16 and the group ids
// 6, 13 and 15 also name groups of properties in transition texts.
enum PropertyId : int {
    PropertyX = 0,
    PropertyY = 1,
    PropertyWidth = 2,
    PropertyHeight = 3,
    PropertyOpacity = 4,
    PropertyAlpha = 5,
    PropertyColor = 6,
    PropertyFontScale = 7,
    PropertyMarginTop = 8,
    PropertyMarginLeft = 9,
    PropertyMarginBottom = 10,
    PropertyMarginRight = 11,
    PropertyMargins = 12,
    PropertyScale = 13,
    PropertyAngle = 14,
    PropertyPivot = 15,
    PropertyAll = 16,
};

// One number of an element that can change smoothly: its value, an optional transition that moves it to a
// new value over time, and a change callback (Begin when a change starts, Changed with every new value,
// End when it is over). Values closer than kEpsilon count as equal.
class AnimatedFloat {
public:
    enum Kind : int { Begin = 0, Changed = 1, End = 2 };
    using Callback = void (*)(void* context, int kind, float value);
    static constexpr float kEpsilon = 2.3841858e-7f;

    struct Transition {
        float start = 0.0f;
        float target = 0.0f;
        TransitionTimer timer;
    };

    explicit AnimatedFloat(float value = 0.0f)
        : m_value(value) {}
    AnimatedFloat(const AnimatedFloat&) = delete;
    AnimatedFloat& operator=(const AnimatedFloat&) = delete;

    void bind(Callback callback, void* context) {
        m_callback = callback;
        m_context = context;
    }

    float value() const { return m_value; }
    operator float() const { return m_value; }

    // Begin, Changed when the value moved, End.
    void setImmediately(float value);
    // Through the transition when one is configured (its first value is applied at once).
    void set(float value);
    // Takes the other's transition settings and value (cloning); the running transition stops.
    void assign(const AnimatedFloat& other);
    // A valid spec creates or updates the transition; an invalid one removes it. Equal timings change
    // nothing; otherwise a running transition is completed first.
    void setTransition(const TransitionSpec& spec);
    // Puts the value at the transition's target at once.
    void completeTransition();
    // One frame of a running transition; true when the value changed.
    bool advance();

    bool hasTransition() const { return m_transition != nullptr; }
    bool isTransitionRunning() const { return m_transition && m_transition->timer.running(); }
    const Transition* transition() const { return m_transition.get(); }

private:
    void notify(int kind, float value) {
        if (m_callback)
            m_callback(m_context, kind, value);
    }

    float m_value;
    std::unique_ptr<Transition> m_transition;
    Callback m_callback = nullptr;
    void* m_context = nullptr;
};

} // namespace F2
