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
// Quarter circles: slow start, fast start, and both halves joined.
float easeInCirc(float t);
float easeOutCirc(float t);
float easeInOutCirc(float t);
// Overshoots the end a little before settling.
float easeOutBack(float t);
// Three bounces of decreasing height before resting at 1.
float easeOutBounce(float t);
// Swings well past 1 and back; exactly 0 and 1 at the ends.
float easeOutWobble(float t);
// 1 - (t - 1)^4.
float easeOutQuart(float t);
float easeOutSine(float t);
// 0 at both ends, 1 at the middle.
float easeSineWave(float t);

} // namespace F2
