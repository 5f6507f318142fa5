#pragma once

#include "engine/ui/widgets/UIControl.h"

namespace F2 {

// One plot shape in the element's colour (markup "plotshapestyleitem"), drawn in the square of the
// element's smaller side at its top-left corner. Kinds outside the shape table draw nothing. Main thread.
class ShapeItem : public UIControl {
public:
    static constexpr const char* kTag = "plotshapestyleitem";

    ShapeItem();
    ~ShapeItem() override;
    static void registerClass();

    int shapeKind() const { return m_shapeKind; }
    void setShapeKind(int kind);

    void drawContent(renderer::Canvas& canvas) override;
    UIElement* clone() override;

private:
    int m_shapeKind = 11;
};

} // namespace F2
