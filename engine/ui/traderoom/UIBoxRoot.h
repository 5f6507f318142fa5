#pragma once

#include "engine/ui/traderoom/UIBoxGroupElement.h"

namespace F2 {

// The top group of a block layout (markup "box_root"): fits the whole tree into the space its panel gives
// it, scaling itself down when not even the most compact level fits. The application calls fit when that
// space changes and relayout after it changed blocks. Main thread only.
class UIBoxRoot : public UIBoxGroupElement {
public:
    UIBoxRoot();
    ~UIBoxRoot() override;

    // Stores the space and fits into it less the root's own margins.
    void fit(int width, int height) override;
    // Measures again and fits into the space given last.
    void relayout();
    // Hides or shows the root and fits again at once.
    void setBlockHidden(bool hidden) override;

    int availableWidth() const { return m_availableWidth; }
    int availableHeight() const { return m_availableHeight; }

    static void registerClass();
    UIElement* clone() override;

private:
    void fitStored();

    int m_availableWidth = 0;
    int m_availableHeight = 0;
};

} // namespace F2
