#pragma once

namespace F2::ui {

// What an editable element adds for the global editing shortcuts: undo, redo and select all. The text box
// and the code editor derive from it.
class InputElement {
public:
    virtual ~InputElement() = default;
    virtual bool canUndo() = 0;
    virtual bool undo() = 0;
    virtual bool canRedo() = 0;
    virtual bool redo() = 0;
    virtual void selectAll() = 0;
};

} // namespace F2::ui
