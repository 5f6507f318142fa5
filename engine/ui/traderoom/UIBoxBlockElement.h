#pragma once

#include "engine/ui/traderoom/UIBox.h"

namespace F2 {

// A block of the block layout (markup "box_block"): its size and margins per level along the axis its
// parent group gives. A block whose size at the applied level is 0 is hidden. With "isAnimated" and a fixed
// size along the axis, size changes run as a 100 ms resize. Main thread only.
class UIBoxBlockElement : public UIBox {
public:
    UIBoxBlockElement();
    ~UIBoxBlockElement() override;

    int sizeWithMargins(int level, int axis) override;
    void setBlockHidden(bool hidden) override;
    int axis() const override { return m_parentAxis; }
    bool isAlong(int axis) const override { return axis == this->axis(); }
    int layoutAxis() const override { return axis(); }
    void setParentAxis(int axis) override { m_parentAxis = axis; }
    void applyLevel(int level, int axis, bool forced) override;
    // The size for the level along the axis: 0 when hidden or along another axis.
    virtual int sizeAt(int level, int axis);

    int parentAxis() const { return m_parentAxis; }
    bool hiddenByAnimation() const { return m_hiddenByAnimation; }
    bool shownByAnimation() const { return m_shownByAnimation; }

    static void registerClass();
    UIElement* clone() override;
    // Builds the "template" attribute's template into the block when the builder knows it.
    void buildParts() override;
    void rebuildParts() override;

protected:
    // Sets the size along the axis and the visibility, through a resize animation when the block animates
    // along that axis and the level changed.
    void applySize(int axis, bool shown, bool changed, int size);
    void hideBox(int axis);
    // The levelChanged signal and applyLevel of a child, unless unforced and at that level already.
    static void applyAlong(UIBox& box, int level, int axis, bool forced);
    void copyBoxFrom(UIBoxBlockElement& other);

    bool m_hiddenByAnimation = false;
    bool m_shownByAnimation = false;
    int m_parentAxis = kAxisNone;
};

} // namespace F2
