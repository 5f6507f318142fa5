#include "engine/ui/traderoom/ChartTabWidths.h"

#include <algorithm>
#include <fmt/format.h>

namespace F2 {

float chartTabWidth() {
    return 134.0f;
}

float chartTabGap() {
    return 12.0f;
}

float hoveredChartTabMinWidth() {
    return 100.0f;
}

std::string chartTabAttributes() {
    return fmt::format("isVisible=false; h=48; y=12; margin=12,0,0,0; w={}; zindex=99;", chartTabWidth());
}

ChartTabSlots chartTabSlots(float width, int visibleTabs) {
    const float fullSlot = chartTabWidth() + chartTabGap();
    const float rest = width - (hoveredChartTabMinWidth() + chartTabGap());
    const float share =
        std::min(fullSlot, visibleTabs > 1 ? rest / static_cast<float>(visibleTabs - 1) : rest);
    float kept = hoveredChartTabMinWidth();
    if (share < 20.0f)
        kept = 30.0f;
    else if (share < 40.0f)
        kept = 70.0f;
    return {share, std::max(share, kept + chartTabGap())};
}

} // namespace F2
