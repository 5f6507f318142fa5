#pragma once

#include "engine/ui/html/KeywordSetting.h"

namespace F2::html {

// CSS cursor kinds: 0 "auto" shows nothing of its own, 1 "default", 2 "pointer", 3 "grab", 4 "grabbing",
// 5 "col-resize", 6 "row-resize", 7 "all-scroll", 8 "inherit".
struct CursorKind {
    enum : std::int32_t {
        Auto = 0,
        Default = 1,
        Pointer = 2,
        Grab = 3,
        Grabbing = 4,
        ColResize = 5,
        RowResize = 6,
        AllScroll = 7,
        Inherit = 8,
    };
};

// The cursor of a style: the declared kind and the resolved one, both Auto at first.
class Cursor : public KeywordSetting<CursorKind::Inherit> {
public:
    Cursor()
        : KeywordSetting(CursorKind::Auto, CursorKind::Auto) {}

    // A value outside the table changes nothing.
    void parse(std::string_view text);
    // Shows the application cursor of the resolved kind (nothing for Auto); a kind without one logs
    // "Unknown system cursor: {}" and shows the arrow.
    void apply() const;
};

// Shows the arrow ("default"); every layout pass of a document starts with it.
void resetCursor();
// Hands the application cursor applied last to the application again.
void reapplyCursor();
// The application cursor applied last (0, the arrow, at first).
std::int32_t lastAppliedCursor();

} // namespace F2::html
