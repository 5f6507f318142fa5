#pragma once

#include "engine/ui/widgets/UIScrollBar.h"

namespace F2 {

// The horizontal bar as a class of its own, so that markup ("scroll_bar_horizontal") and style sheets can
// name it.
class UIScrollBarHorizontal : public UIScrollBar {
public:
    static constexpr const char* kTag = "scroll_bar_horizontal";
    UIScrollBarHorizontal()
        : UIScrollBar(Horizontal) {}
};

} // namespace F2
