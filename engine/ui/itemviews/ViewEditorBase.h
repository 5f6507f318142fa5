#pragma once

#include "engine/base/Signal.h"

namespace F2 {

class ModelIndex;
class UIElement;

// An editor that a view opens over one item (ViewBase::openEditor). Held by shared pointer; the view keeps
// the open one until `finished` fires.
class ViewEditorBase {
public:
    virtual ~ViewEditorBase() = default;

    // Emitted with close()'s flag when an edit ends.
    signal<void(bool)> finished;

    // The editor element for the index; `anchor` is the item element it covers. Null refuses.
    virtual UIElement* createEditor(const ModelIndex& index, UIElement* view, UIElement* anchor) = 0;
    // Ends the edit; false keeps the editor open.
    virtual bool close(const ModelIndex& index, UIElement* editorElement, bool flag) = 0;
};

} // namespace F2
