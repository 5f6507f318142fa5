#pragma once

#include "engine/renderer/Color.h"
#include "engine/ui/html/Color.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/Line.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"
#include "engine/ui/html/testing/HandLaidLines.h"

#include <cstdint>
#include <memory>
#include <string>

namespace F2::html::testing {

// Trees put together by hand with the lines, text blocks and pieces the line layout would give them, for the
// parts of the engine that read a laid-out tree (drawing, content lists, dumps).
struct HandLaidTree {
    static std::shared_ptr<TagBase> tag(std::int32_t tagType, std::int32_t display,
                                        const std::shared_ptr<TagBase>& parent = nullptr) {
        auto made = std::make_shared<TagBase>(tagType);
        for (int state = 0; state < made->styleCount(); ++state) {
            made->styleAt(state)->setDisplayValue(display);
            made->styleAt(state)->font()->setInitialSize(-16.0f, FontSizeUnit::Px);
        }
        if (parent)
            parent->addChild(made);
        return made;
    }
    static void setBox(TagBase& tag, float x, float y, float width, float height) {
        setContentBox(tag, x, y, width, height);
    }
    static Line& line(TagBase& holder, float y, float height = 30.0f) {
        Line line(height, 200.0f, static_cast<std::int32_t>(holder.lines().size()));
        line.setY(y);
        holder.lines().push_back(line);
        return holder.lines().back();
    }
    // A text block of the text (each glyph 12 wide, the run 20 high) at x on the holder's last line, in the
    // container's colour and font; a floating item when `floating`.
    static std::shared_ptr<TextBlock> text(TagBase& holder, TagBase& container, const std::string& text,
                                           float x, bool floating = false) {
        return placeSizedWord(holder, container, text, x, 12.0f, 20.0f, LineItem::Kind::Normal, floating);
    }
    static void place(TagBase& holder, const std::shared_ptr<TagBase>& child) {
        holder.lines().back().items().push_back({child, child.get(), LineItem::Kind::Break});
    }
    static void setColor(TagBase& tag, F2::Color color) { tag.style()->color()->set(color); }
};

} // namespace F2::html::testing
