#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/TextLayout.h"
#include "engine/text/UString.h"
#include "engine/ui/widgets/UIControl.h"

#include <cstdint>
#include <string>

namespace F2 {

namespace renderer {
class Canvas;
}

// A multi-line text fitted into its box (markup "elidedLabel"): every line that fits is shown, and the
// last line that fits shows the rest of the text on one line, cut with an ellipsis at its end. Announces
// when the text starts or stops being cut. Main thread only.
class UIElidedLabel : public UIControl {
public:
    UIElidedLabel();
    ~UIElidedLabel() override;

    signal<void(bool)> elidedChanged;

    // Drops the localisation key.
    void setText(const UString& text) override;
    void setTextLocKey(const std::string& key) override;
    std::string text() override { return m_text.toUtf8(); }
    std::string textLocKey() override { return m_textLocKey; }
    const UString& fullText() const { return m_text; }
    // The rest of the text that the last shown line repeats; empty when everything fits.
    const UString& tailText() const { return m_tailLayout.text(); }
    float tailTop() const { return m_tailTop; }
    bool isElided() const { return m_elided; }

    static void registerClass();

    void beforeLayout() override;
    void afterLayout() override;
    void measureTextWidth() override;
    void drawContent(renderer::Canvas& canvas) override;
    UIElement* clone() override;
    void buildParts() override { invalidateLayout(); }
    void rebuildParts() override;
    void refreshContent() override { invalidateLayout(); }

private:
    // The element's layout set to the whole box, several lines, no elision.
    TextLayout& boxLayout(float width, float height);

    UString m_text;
    std::string m_textLocKey;
    TextLayout m_tailLayout;
    float m_tailTop = 0.0f;
    bool m_elided = false;
    std::int32_t m_locRevision = -1;
};

} // namespace F2
