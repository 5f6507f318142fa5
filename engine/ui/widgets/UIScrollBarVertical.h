#pragma once

#include "engine/ui/widgets/UIScrollBar.h"

namespace F2 {

// The vertical bar as a class of its own, so that markup ("scroll_bar_vertical") and style sheets can name
// it.
class UIScrollBarVertical : public UIScrollBar {
public:
    static constexpr const char* kTag = "scroll_bar_vertical";
    UIScrollBarVertical()
        : UIScrollBar(Vertical) {}
};

} // namespace F2
