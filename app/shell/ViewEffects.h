#pragma once

namespace F2 {

class UIElement;

// Entrance effects of the application's views. Delays and durations are in milliseconds.

// Turns the element in from -90 degrees over 450 ms after the delay, replacing its running animations.
void flipIn(UIElement* element, double delay);

// Flips in the container's children that lie in its visible part one after another, 20 ms apart
// (30 ms when there are fewer than 7), the first after startDelay. With onlyFitting, children taller
// than the container are left out.
void animateChildrenFlipIn(UIElement* container, double startDelay, bool onlyFitting);

} // namespace F2
