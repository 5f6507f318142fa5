#pragma once

#include "engine/ui/widgets/UIControl.h"

#include <string>

namespace F2 {

// One line of text that can be replaced by sliding the new text in sideways while the old one slides out
// (markup "swiping_text"). Its markup children are the look of the text: on first use they are copied into
// two full-size copies, the text going into each copy's "bTextElement". Main thread only.
class ScrollingText : public UIControl {
public:
    static constexpr const char* kTag = "swiping_text";
    static constexpr float kSlideMs = 200.0f;

    ScrollingText();
    ~ScrollingText() override;
    static void registerClass();

    // Shows the text at once; a slide in progress goes on.
    void setText(const std::string& text);
    // Slides to the text: forward, the new text comes from the right and the old leaves to the left. A slide
    // in progress is dropped, and the newest text ends at rest.
    void scrollTo(const std::string& text, bool forward);

    // The copy at rest and the one that carries the next text during a slide; null before first use.
    UIElement* currentCopy() const { return m_current; }
    UIElement* incomingCopy() const { return m_incoming; }

    // The copies are made once from the markup children: rebuilding is not supported and only logs.
    void rebuildParts() override;

private:
    void ensureTextElements();

    UIElement* m_current = nullptr;
    UIElement* m_incoming = nullptr;
};

} // namespace F2
