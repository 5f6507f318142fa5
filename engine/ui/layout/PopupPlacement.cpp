#include "engine/ui/layout/PopupPlacement.h"

#include "engine/ui/element/UIElement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace F2 {

namespace {

constexpr float kMinimumRoom = 40.0f;

// Indexed from the preferred side's code, so that each side starts its own order of four.
constexpr int kCandidateSides[] = {PopupRight, PopupLeft,  PopupAbove, PopupBelow, PopupLeft, PopupRight,
                                   PopupAbove, PopupBelow, PopupAbove, PopupLeft,  PopupRight};

struct Room {
    float width;
    float height;
};

bool isVertical(int side) {
    return side == PopupAbove || side == PopupBelow;
}

} // namespace

void placePopupAroundPoint(UIElement* popup, int preferredSide, float containerLeft, float containerTop,
                           float containerRight, float containerBottom, float anchorLeft, float anchorTop,
                           float anchorRight, float anchorBottom, float x, float y) {
    if (!popup)
        return;
    // The candidate table holds four entries from every code up to 7.
    const int first = preferredSide >= 0 && preferredSide <= PopupBelow ? preferredSide : PopupRight;
    const bool inside = anchorLeft <= x && x <= anchorRight && anchorTop <= y && y <= anchorBottom;
    const float W = containerRight - containerLeft;
    const float H = containerBottom - containerTop;
    const float left = inside ? anchorLeft - containerLeft : x - containerLeft;
    const float right = inside ? containerRight - anchorRight : containerRight - x;
    const float above = inside ? anchorTop - containerTop : y - containerTop;
    const float below = inside ? containerBottom - anchorBottom : containerBottom - y;
    const auto roomOf = [&](int side) -> Room {
        switch (side) {
        case PopupRight:
            return {right, H};
        case PopupLeft:
            return {left, H};
        case PopupAbove:
            return {W, above};
        default:
            return {W, below};
        }
    };
    constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    int best = 0;
    float bestWidth = 0.0f;
    float bestHeight = 0.0f;
    // The limits in force are not the best candidate's.
    bool reapply = true;
    for (int k = 0; k < 4; ++k) {
        const int side = kCandidateSides[first + k];
        const Room room = roomOf(side);
        const bool vertical = isVertical(side);
        const float space = vertical ? room.height : room.width;
        if (space < kMinimumRoom)
            continue;
        popup->setMaxHeight(vertical ? space : kUnlimited);
        popup->setMaxWidth(vertical ? kUnlimited : space);
        reapply = true;
        if (k == 0) {
            std::tie(bestWidth, bestHeight) = popup->getSize();
            best = 0;
            reapply = false;
        }
        const auto [w, h] = popup->getSize();
        if (vertical ? w > W : h > H)
            continue;
        bool better;
        if (vertical)
            better = std::fabs(w) >= 1.0f && (std::fabs(bestWidth) < 1.0f || h / w > bestHeight / bestWidth);
        else
            better = std::fabs(h) >= 1.0f && (std::fabs(bestHeight) < 1.0f || w / h > bestWidth / bestHeight);
        if (better) {
            bestWidth = w;
            bestHeight = h;
            best = k;
            reapply = false;
        }
    }

    const int side = kCandidateSides[first + best];
    if (reapply) {
        const Room room = roomOf(side);
        popup->setMaxWidth(room.width);
        popup->setMaxHeight(room.height);
    }
    const float w = popup->getWidth();
    const float h = popup->getHeight();
    float px = 0.0f;
    float py = 0.0f;
    switch (side) {
    case PopupRight:
        px = inside ? anchorRight : x;
        py = y - h / 2.0f;
        break;
    case PopupAbove:
        px = x - w / 2.0f;
        py = inside ? anchorTop - h : y - h;
        break;
    case PopupLeft:
        px = inside ? anchorLeft - w : x - w;
        py = y - h / 2.0f;
        break;
    default:
        px = x - w / 2.0f;
        py = inside ? anchorBottom : y;
        break;
    }
    float dx = containerLeft - px;
    if (dx <= 0.0f)
        dx = std::min(0.0f, containerRight - (px + w));
    float dy = containerTop - py;
    if (dy <= 0.0f)
        dy = std::min(0.0f, containerBottom - (py + h));
    popup->setX(px + dx);
    popup->setY(py + dy);
}

} // namespace F2
