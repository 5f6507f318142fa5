#pragma once

namespace F2 {

// Easing curves: linear progress 0..1 in, eased progress out.
using EasingFunction = float (*)(float);

float easeLinear(float t);
// The cubic curves of the style-sheet timing functions ease, ease-in, ease-out and ease-in-out.
float easeCss(float t);
float easeCssIn(float t);
float easeCssOut(float t);
float easeCssInOut(float t);
// 1 - (t - 1)^4.
float easeOutQuart(float t);
// 0 at both ends, 1 at the middle.
float easeSineWave(float t);

} // namespace F2
