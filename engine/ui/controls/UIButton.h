#pragma once

#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/ITextAnimation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;
struct Color;
namespace renderer {
struct Sprite;
}

// The clickable text element (markup "button"): a pressed background and icon, an icon placed three ways,
// underline, overline and line-through in five styles (optionally revealed over time), repeated clicks while
// held, a font scale that shrinks the text into the width, selection and copying of its text, and a text
// animation that draws the text while it runs. Clicks come through the element's click handlers.
class UIButton : public UIElement {
public:
    static constexpr int kKind = 1;
    enum Decoration : int { Underline = 2, Overline = 4, LineThrough = 8 };
    enum DecorationStyle : int { Solid = 0, Double = 1, Dotted = 2, Dashed = 3, Wavy = 4 };
    enum IconAlign : int { IconCenter = 0, IconFit = 1, IconFill = 2 };

    UIButton();
    ~UIButton() override;

    bool isDown() const { return m_down; }
    bool repeatClick() const { return m_repeatClick; }
    std::int64_t repeatDuration() const { return m_repeatDuration; }
    std::int64_t repeatAcceleration() const { return m_repeatAcceleration; }
    int decorationFlags() const { return m_decorationFlags; }
    int decorationStyle() const { return m_decorationStyle; }
    int iconAlign() const { return m_iconAlign; }
    float maxFontScale() const { return m_maxFontScale; }
    ITextAnimation* textAnimation() const { return m_textAnimation.get(); }

    // Flags and a reveal time in ms (scaled by the animation speed); the reveal starts now.
    void setTextDecoration(int flags, std::int64_t durationMs);
    // Sets the text with an animation of the kind (see makeTextAnimation) from the current text.
    void setTextAnimated(const UString& text, int kind, float durationMs,
                         renderer::canvas::PointF firstGap = {}, renderer::canvas::PointF secondGap = {});
    // Shrinks the font scale until the text fits the text box (nothing while maxFontScale is 0).
    void fitFontScale();

    // The selected range, ordered and within the text.
    int selectionStart() const;
    int selectionEnd() const;
    bool copySelection();
    bool endSelection();

    // --- UIElement
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void setText(const UString& text) override;
    void setTextLocKey(const std::string& key) override;
    bool copyText() override { return copySelection(); }
    void selectAllText() override;
    void clearTextSelection() override;
    void finishTextSelection() override { endSelection(); }
    bool isSelectingText() override { return m_selecting; }
    UString selectedText() override;
    void setTextSelectionColor(const Color& color) override;
    Color textSelectionColor() override;
    void setTextSelection(renderer::canvas::PointF start, renderer::canvas::PointF current) override;
    void drawContent(renderer::Canvas& canvas) override;
    void beforeLayout() override;
    void onUpdate() override;
    void onPress(float x, float y) override;
    void onRelease(float x, float y) override;
    void onPressEnded() override { setDrawnValue(m_down, false); }
    void onPointerLeave() override { setDrawnValue(m_down, false); }
    void onDeactivated() override { setDrawnValue(m_down, false); }
    UIElement* clone() override;

    static AttributeRegistry& attributeTable();
    // The button's class record (its base is the element's) and attribute table; once per process.
    static void registerAttributes();
    // The "button" tag.
    static void registerClass();

private:
    void setImage(const std::string& name, const renderer::Sprite*& sprite, std::string& stored);
    int characterAt(float x, float y);
    bool startSelectionAt(float x, float y);
    void drawSelection(renderer::Canvas& canvas);
    void drawDecorations(renderer::Canvas& canvas);
    void drawDecorationLine(renderer::Canvas& canvas, float x0, float x1, float y, int direction);

    bool m_down = false;
    bool m_part = false;
    const renderer::Sprite* m_hitBackground = nullptr;
    std::string m_hitBackgroundName;
    const renderer::Sprite* m_icon = nullptr;
    std::string m_iconName;
    const renderer::Sprite* m_hitIcon = nullptr;
    std::string m_hitIconName;
    bool m_uppercase = false;
    int m_iconAlign = IconCenter;
    float m_maxFontScale = 0.0f;
    std::unique_ptr<ITextAnimation> m_textAnimation;
    bool m_repeatClick = false;
    bool m_selecting = false;
    int m_selectionAnchor = 0;
    int m_selectionCaret = 0;
    std::int64_t m_lastFireTime = 0;
    std::int64_t m_repeatDuration = 300;
    std::int64_t m_currentInterval = 300;
    std::int64_t m_repeatAcceleration = 0;
    std::uint32_t m_selectionColor = 0;
    int m_decorationFlags = 0;
    std::int64_t m_decorationDuration = 0;
    std::int64_t m_decorationStart = 0;
    int m_decorationStyle = Solid;
};

} // namespace F2
