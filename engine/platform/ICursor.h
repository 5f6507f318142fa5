#pragma once

namespace F2::platform {

// The pointer shapes the program uses; the numbers are the program's cursor kinds.
enum class CursorKind : int {
    Arrow = 0,
    Grab = 1,     // open hand
    Grabbing = 2, // closed hand
    Hand = 3,     // pointing hand over links and buttons
    ResizeHorizontal = 4,
    ResizeVertical = 5,
    Move = 6,
    Text = 7,
    NotAllowed = 8,
};

inline constexpr int kCursorKindCount = 9;

// Shows a pointer shape on the screen.
class ICursor {
public:
    virtual ~ICursor() = default;
    // Returns false when the shape could not be shown (the previous one stays).
    virtual bool apply(CursorKind kind) = 0;
};

} // namespace F2::platform
