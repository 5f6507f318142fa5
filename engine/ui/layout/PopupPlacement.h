#pragma once

namespace F2 {

class UIElement;

// The sides a popup can take beside a point.
enum PopupSide : int {
    PopupRight = 0,
    PopupAbove = 2,
    PopupLeft = 4,
    PopupBelow = 7,
};

// Sizes and places the popup beside the point, inside the container and clear of the anchor rectangle
// around the point (all in the popup's parent's coordinates). The preferred side is tried first, then three
// others in a fixed order; a side with less than 40 units of room is skipped, the popup's maximum width or
// height is limited to the room of each side tried, and the side on which it is least squeezed wins. The
// popup is finally moved back inside the container where it sticks out.
void placePopupAroundPoint(UIElement* popup, int preferredSide, float containerLeft, float containerTop,
                           float containerRight, float containerBottom, float anchorLeft, float anchorTop,
                           float anchorRight, float anchorBottom, float x, float y);

} // namespace F2
