#include "engine/ui/traderoom/ShapeItem.h"

#include "engine/renderer/Color.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/traderoom/PlotShapeTable.h"

#include <algorithm>

namespace F2 {

ShapeItem::ShapeItem() {
    registerTrackedDrawing<ShapeItem>();
}

ShapeItem::~ShapeItem() = default;

void ShapeItem::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<ShapeItem>(kTag);
        record.base = &elementClassInfo<UIControl>();
        record.attributes = &UIControl::attributeTable();
        return true;
    }();
    (void)done;
}

void ShapeItem::setShapeKind(int kind) {
    setDrawnValue(m_shapeKind, kind);
}

void ShapeItem::drawContent(renderer::Canvas& canvas) {
    UIElement::drawContent(canvas);
    const PlotShapeDrawer draw = plotShapeDrawer(m_shapeKind);
    if (!draw)
        return;
    const float size = std::min(getWidth(), getHeight());
    const std::uint32_t color = getColor().packed();
    canvas.pushState();
    canvas.setPen(renderer::canvas::Pen(color, 1.0f, renderer::canvas::Pen::Solid, 0, 0));
    canvas.setBrush(renderer::canvas::Brush::solid(color));
    draw(canvas, 0.0f, 0.0f, size, size, size);
    canvas.popState();
}

UIElement* ShapeItem::clone() {
    auto* copy = new ShapeItem();
    copy->copyPropertiesFrom(*this);
    copy->m_shapeKind = m_shapeKind;
    return copy;
}

} // namespace F2
