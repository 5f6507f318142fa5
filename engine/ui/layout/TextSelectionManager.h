#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/text/UString.h"
#include "engine/ui/element/ElementRef.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace F2 {

class UIElement;
namespace renderer {
class Canvas;
}

// Text selected across several elements: a press on a selectable element starts a drag, the frame follows
// the pointer, every text element under the dragged rectangle selects its part, the selection stays
// anchored while content scrolls, and the selected texts are joined in reading order for the clipboard.
// One process-wide instance; main thread only.
class TextSelectionManager {
public:
    using RectF = renderer::canvas::RectF;

    struct SelectionEntry {
        ElementRef element;
        // The element whose subtree the entry was found in.
        ElementRef container;
        RectF rect;
    };

    static TextSelectionManager& instance();
    // The application's text-selection input mode: while it is on, a press on a selectable element starts a
    // selection of its text.
    static bool& textSelectionMode();
    // The element destructor's call; nothing when no manager was made.
    static void forgetElementIfAny(const UIElement* element);
    // The six global editing shortcuts' handlers (copy, paste, cut, undo, redo, select all).
    static void registerGlobalShortcuts();
    // The text box's undo (0), redo (1) and select all (2), which the text box installs; the shortcuts call
    // them on a focused text box (element kind 2).
    static void setTextBoxEditing(std::function<void(UIElement*, int)> editing);

    // Starts a drag at the pressed element; false (after clearing the old selection) for null.
    bool beginSelection(UIElement* element);
    // Once per frame while a drag runs.
    void updateSelection();
    void drawSelectionOverlay(renderer::Canvas& canvas);
    // False when nothing is selected.
    bool copyToClipboard();
    UString selectionText();
    void clearSelection();
    void forgetElement(const UIElement* element);
    void setSeparator(char16_t separator) { m_separator = separator; }
    bool isActive() const { return m_active; }
    bool isAutoScrollTarget(const UIElement* element) const {
        return m_autoScrollTargets.count(element) != 0;
    }
    // Of the normalised start-end rectangle.
    std::pair<float, float> selectionSize() const;
    bool isSelected(const UIElement* element) const { return m_selected.count(element) != 0; }
    std::size_t selectedCount() const { return m_selected.size(); }
    // The release of the first pointer.
    void onPointerReleased();
    void setShowRectangle(bool on) { m_showRectangle = on; }

    signal<void(UIElement*)> selectionStarted;
    signal<void(std::string)> selectionFinished;

private:
    TextSelectionManager();
    static TextSelectionManager*& existing();
    void applySelection(UIElement* root, RectF& selection, bool topLevel);
    void selectPart(UIElement* element, const RectF& selection, const RectF& rect);
    std::pair<float, float> pointer() const;

    std::unordered_map<const UIElement*, SelectionEntry> m_selected;
    std::unordered_set<const UIElement*> m_autoScrollTargets;
    bool m_active = false;
    bool m_showRectangle = false;
    float m_startX = 0.0f, m_startY = 0.0f;
    float m_endX = 0.0f, m_endY = 0.0f;
    Color m_outlineColor;
    Color m_fillColor;
    float m_outlineWidth = 1.0f;
    char16_t m_separator = 0;
};

// The controller's other name.
using TextSelectionController = TextSelectionManager;

} // namespace F2
