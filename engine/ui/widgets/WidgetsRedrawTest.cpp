#include "engine/text/UString.h"
#include "engine/ui/element/testing/RedrawFixture.h"
#include "engine/ui/element/testing/TextCell.h"
#include "engine/ui/widgets/UIControl.h"
#include "engine/ui/widgets/UILine.h"
#include "engine/ui/widgets/UIScale.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

// Values fall by `step` per pixel from `top` at the top.
class Slope : public UIScale::IScaleValueProvider {
public:
    double valueAt(float y) override { return top - step * y; }
    double top = 20.0;
    double step = 0.5;
};

class WidgetsRedrawTest : public test::RedrawFixture {
protected:
    template <class T> T* place(UIElement* parent, T* widget, float x, float y, float w, float h) {
        widget->UIElement::setPosition(x, y);
        widget->setSize(w, h);
        widget->setColor(255, 255, 255, 255);
        parent->appendChild(widget);
        return widget;
    }
    Slope slope;
};

TEST_F(WidgetsRedrawTest, AnUnchangedWidgetIsNotDrawnAgainAndEachChangeOfItIsDrawnOnce) {
    const std::vector<test::WidgetKind> kinds = {
        {"plain element with text",
         [this](UIElement* parent) -> std::vector<test::DrawingChange> {
             UIElement::registerTrackedDrawing<test::TextCell>();
             auto* cell = place(parent, new test::TextCell(), 20, 20, 200, 40);
             cell->setFontScale(-24.0f);
             cell->setText(UString::fromUtf8("12.34"));
             return {{"text", [cell] { cell->setText(UString::fromUtf8("56.78")); }},
                     {"colour", [cell] { cell->setColor(255, 0, 0, 255); }}};
         }},
        {"line",
         [this](UIElement* parent) -> std::vector<test::DrawingChange> {
             auto* line = place(parent, new UILine(), 20, 20, 200, 6);
             line->setLineStyle(UILine::SolidHorizontal);
             return {{"style", [line] { line->setLineStyle(UILine::DashedHorizontal); }},
                     {"dash pattern",
                      [line] {
                          line->setDashPattern({10.0f, 10.0f});
                      }},
                     {"style attribute", [line] { line->setAttribute("lineStyle", "solid_line_vertical"); }}};
         }},
        {"scale",
         [this](UIElement* parent) -> std::vector<test::DrawingChange> {
             auto* scale = place(parent, new UIScale(), 20, 10, 60, 200);
             scale->setValueProvider(&slope);
             return {{"values",
                      [this, scale] {
                          slope.top = 40.0;
                          scale->invalidate();
                      }},
                     {"mark height", [scale] { scale->setAttribute("markHeight", "1"); }},
                     {"label colour", [scale] { scale->setAttribute("markLabelColor", "#ff0000"); }}};
         }},
        {"scroll bar",
         [this](UIElement* parent) -> std::vector<test::DrawingChange> {
             auto* bar = place(parent, new UIScrollBar(UIScrollBar::Vertical), 20, 10, 10, 200);
             bar->thumb()->setBackgroundImage("white");
             bar->setAlwaysVisible(true);
             bar->setPageSize(200.0, 800.0);
             return {{"fraction", [bar] { bar->setFraction(0.5); }},
                     {"page", [bar] { bar->setPageSize(200.0, 400.0); }}};
         }},
        {"control",
         [this](UIElement* parent) -> std::vector<test::DrawingChange> {
             auto* control = place(parent, new UIControl(), 20, 20, 100, 50);
             control->setBackgroundImage("white");
             return {{"colour", [control] { control->setColor(0, 0, 255, 255); }},
                     {"size", [control] { control->setSize(150.0f, 60.0f); }}};
         }},
    };
    expectEachKindDrawnOnlyWhenChanged(kinds);
}

} // namespace
} // namespace F2
