#pragma once

#include <string>

namespace F2 {

// The fixed widths of the tabs above the grid of charts, in pixels: every place that builds a tab, animates
// its header or lays the bar out asks these.
float chartTabWidth();
float chartTabGap();
// The least width the bar keeps for the tab under the pointer when it has to make the tabs narrower.
float hoveredChartTabMinWidth();

// The inline attribute text a new chart tab element is built from.
std::string chartTabAttributes();

// The slots (a tab and the space after it) of the bar's visible tabs.
struct ChartTabSlots {
    // Every tab not under the pointer.
    float tab = 0.0f;
    // The tab under the pointer.
    float hoveredTab = 0.0f;
};
// The slots for `visibleTabs` tabs in `width` pixels: a share of what is left after setting room aside for
// the tab under the pointer, never more than a full tab and its gap.
ChartTabSlots chartTabSlots(float width, int visibleTabs);

} // namespace F2
