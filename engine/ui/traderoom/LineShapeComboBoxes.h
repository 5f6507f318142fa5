#pragma once

namespace F2 {

class ViewComboBox;

// Ready-made model combo boxes of the chart's plot settings. Main thread only.

// Line widths 1, 2 and 3, each row showing a bar as high as its width.
void setupLineWidthComboBox(ViewComboBox& comboBox);
// Selects the row whose width is within float rounding of `width`; nothing changes without one.
void selectLineWidth(ViewComboBox& comboBox, float width);
// The twelve plot shape kinds, each row drawing its shape.
void setupShapeStyleComboBox(ViewComboBox& comboBox);
void selectShapeStyle(ViewComboBox& comboBox, int kind);

} // namespace F2
