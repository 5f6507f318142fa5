#include "engine/ui/animation/Easing.h"

#include <cmath>

namespace F2 {

namespace {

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

float easeOutQuart(float t) {
    const float u = t - 1.0f;
    return 1.0f - u * u * u * u;
}

float easeSineWave(float t) {
    return static_cast<float>(std::sin(static_cast<double>(6.2831855f * t - 1.5707964f))) * 0.5f + 0.5f;
}

} // namespace F2
