#include "engine/ui/animation/Easing.h"

#include <cmath>

namespace F2 {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

// The roots, sines and exponentials are taken in double and narrowed.
float root(float v) {
    return static_cast<float>(std::sqrt(static_cast<double>(v)));
}

float sine(float v) {
    return static_cast<float>(std::sin(static_cast<double>(v)));
}

float cubic(float t, float a, float b) {
    const float u = 1.0f - t;
    return 3.0f * a * t * u * u + 3.0f * b * t * t * u + t * t * t;
}

} // namespace

float easeLinear(float t) {
    return t;
}

float easeCss(float t) {
    return cubic(t, 0.25f, 0.25f);
}

float easeCssIn(float t) {
    return cubic(t, 0.42f, 1.0f);
}

float easeCssOut(float t) {
    return cubic(t, 0.0f, 0.58f);
}

float easeCssInOut(float t) {
    return cubic(t, 0.42f, 0.58f);
}

float easeInCirc(float t) {
    return 1.0f - root(1.0f - t * t);
}

float easeOutCirc(float t) {
    const float u = t - 1.0f;
    return root(1.0f - u * u);
}

float easeInOutCirc(float t) {
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return (1.0f - root(1.0f - u * u)) * 0.5f;
    }
    const float u = 2.0f * t - 2.0f;
    return root(1.0f - u * u) * 0.5f + 0.5f;
}

float easeOutBack(float t) {
    const float u = t - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}

float easeOutBounce(float t) {
    if (t < 0.36363637f)
        return 7.5625f * t * t;
    if (t < 0.72727275f) {
        const float u = t - 0.54545456f;
        return 7.5625f * u * u + 0.75f;
    }
    if (t < 0.90909094f) {
        const float u = t - 0.8181818f;
        return 7.5625f * u * u + 0.9375f;
    }
    const float u = t - 0.95454544f;
    return 7.5625f * u * u + 0.984375f;
}

float easeOutWobble(float t) {
    if (t == 0.0f)
        return 0.0f;
    if (t == 1.0f)
        return 1.0f;
    const float swing = sine(t * 0.5f * kTwoPi);
    const float decay = static_cast<float>(std::exp(static_cast<double>(4.0f * t)));
    return t + 20.0f * t * swing / decay;
}

float easeOutSine(float t) {
    return sine(t * kHalfPi);
}

float easeOutQuart(float t) {
    const float u = t - 1.0f;
    return 1.0f - u * u * u * u;
}

float easeSineWave(float t) {
    return sine(kTwoPi * t - kHalfPi) * 0.5f + 0.5f;
}

} // namespace F2
