#include "engine/ui/rich/TextLineBoxes.h"

#include "engine/renderer/TextLayout.h"

namespace F2 {

std::vector<TextLineBox> textLineBoxes(TextLayout& layout) {
    std::vector<TextLineBox> boxes;
    if (layout.text().isEmpty())
        return boxes;
    layout.update();
    std::vector<TextLayout::SelectionRect> rects;
    layout.selectionRects(0, layout.text().length(), rects);
    boxes.reserve(rects.size());
    for (const TextLayout::SelectionRect& rect : rects) {
        boxes.push_back({layout.glyphToSource(rect.firstGlyph), layout.glyphToSource(rect.lastGlyph),
                         static_cast<float>(rect.left), static_cast<float>(rect.top),
                         static_cast<float>(rect.right), static_cast<float>(rect.bottom)});
    }
    return boxes;
}

} // namespace F2
