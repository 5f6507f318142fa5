#pragma once

#include "engine/ui/widgets/Vec2.h"

#include <cstdint>

namespace F2 {

// What the scroll view asks of a bound bar.
class IScrollBarControl {
public:
    virtual ~IScrollBarControl() = default;
    // The room the view keeps beside its view area for the bar; 0 when it takes none.
    virtual float thickness() const = 0;
    // The side it sits on: 2 top, 3 bottom, 4 left, 5 right; other codes are no side.
    virtual std::int32_t alignment() const = 0;
    // fraction: the scroll position as 0..1 of the range; ratio: view length over content length.
    virtual void setCursor(float fraction, float ratio) = 0;
    virtual void setGeometry(vec2f position, vec2f size) = 0;
    // Whether the bar's axis can scroll at all.
    virtual void setScrollable(bool scrollable) = 0;
    virtual bool isTrackUnderPointer() const = 0;
};

} // namespace F2
