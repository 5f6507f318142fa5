#pragma once

#include <algorithm>

namespace F2 {

// Where a scroll bar's thumb sits along its track. Both scroll bars use it: the element tree's bar
// (UIScrollBar, attached to an element's own overflow) and the scroll view's bars (UIScrollBarNew).
struct ScrollThumb {
    // The track's visible share, but at least minLength.
    static float length(float track, float visibleShare, float minLength) {
        return std::max(track * visibleShare, minLength);
    }
    // The thumb's start for a scroll fraction 0..1 of its travel.
    static float offset(float track, float thumb, float fraction) { return (track - thumb) * fraction; }
};

} // namespace F2
