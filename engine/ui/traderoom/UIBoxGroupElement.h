#pragma once

#include "engine/ui/traderoom/UIBoxBlockElement.h"

namespace F2 {

// A group of the block layout (markup "box_group"): a block whose size per level is the sum of its boxes'
// along its own axis ("contentalign" stack|horizontal gives 1, stack|vertical 2, anything else 0). Fitting
// chooses the highest level whose total fits the space and applies it down the tree; a group lying across
// its parent's axis fits its own children into the size its parent gives it. Only boxes are taken as
// children. Main thread only.
class UIBoxGroupElement : public UIBoxBlockElement {
public:
    UIBoxGroupElement();
    ~UIBoxGroupElement() override;

    void measure() override;
    int sizeWithMargins(int level, int axis) override;
    void setBlockHidden(bool hidden) override;
    int axis() const override { return ownAxis(); }
    bool isAlong(int axis) const override;
    int layoutAxis() const override;
    void applyLevel(int level, int axis, bool forced) override;
    int sizeAt(int level, int axis) override;
    // Chooses the level for the space and applies it; a group that scales to fit shrinks when not even the
    // most compact level fits.
    virtual void fit(int width, int height);

    // The axis of the content alignment.
    int ownAxis() const;
    // The group's axis differs from the one its parent lays it out along.
    bool liesAcross() const { return m_parentAxis != kAxisNone && m_parentAxis != ownAxis(); }
    const LevelSizes& levelTotals() const { return m_levelTotals; }
    int lastAcrossLevel() const { return m_lastAcrossLevel; }
    bool scaleToFit() const { return m_scaleToFit; }

    static void registerClass();
    UIElement* clone() override;
    void buildParts() override;
    void rebuildParts() override;
    void insertChild(int index, UIElement* child) override;

protected:
    void applyLevelAcross(int level, bool forced);
    void passToChildren(int level, bool forced);
    // The group fit without a root's bookkeeping.
    void fitGroup(int width, int height);
    void copyGroupFrom(UIBoxGroupElement& other);

    bool m_scaleToFit = false;
    int m_lastAcrossLevel = kNoLevel;
    LevelSizes m_levelTotals;
};

} // namespace F2
