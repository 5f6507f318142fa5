// The text box on the screen: scrolling the caret into view, drawing (focus background, selection, caret,
// text or hint), the pointer, the focus and the platform's text input with the on-screen keyboard.
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/text/CharacterClasses.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/controls/EmailValidator.h"
#include "engine/ui/controls/TextInputMask.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/MVPlatformIME.h"
#include "engine/ui/widgets/WordBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace F2 {

namespace {

using renderer::canvas::Brush;
using renderer::canvas::RectF;

constexpr std::int64_t kBlinkPeriodMs = 900;
constexpr std::int64_t kBlinkShownMs = 500;
constexpr int kCursorArrow = 0;
constexpr int kCursorTextBeam = 7;

// Whole pixels; what is not a number or lies outside the 32-bit range becomes 0.
float wholePixels(float value) {
    const float floored = std::floor(value);
    if (!std::isfinite(floored) || floored >= 2147483648.0f || floored < -2147483648.0f)
        return 0.0f;
    return floored;
}

Color withAlpha(Color c, std::uint8_t alpha) {
    c.a = alpha;
    return c;
}

} // namespace

// --- Text box geometry and scrolling
// ---------------------------------------------------------------------------

RectF UITextBox::textBox() {
    const Margins margins = textMargins();
    const TextLayout& layout = textLayoutForDrawing();
    return {margins.left, margins.top, margins.left + static_cast<float>(layout.width()),
            margins.top + static_cast<float>(layout.height())};
}

std::uint32_t UITextBox::toDisplay(std::uint32_t raw) const {
    return m_inputMask ? m_inputMask->rawToDisplay(raw) : raw;
}

void UITextBox::applyScrollOffset() {
    TextLayout& layout = textLayoutForDrawing();
    const RectF box = textBox();
    float x = 0.0f, y = 0.0f;
    if (hasFocus() && !m_codePoints.empty()) {
        x = m_offsetX;
        y = m_offsetY;
        layout.setPosition(static_cast<std::int32_t>(box.left + x), static_cast<std::int32_t>(box.top + y));
        layout.update();
        const TextLayout::PointF c = layout.caretPosition(static_cast<std::int32_t>(toDisplay(m_caret)));
        if (maxLines() < 2) {
            const auto contentWidth = static_cast<float>(layout.lines.widestLine);
            if (c.x + 1.0f - box.right > 0.0f)
                x -= c.x + 1.0f - box.right;
            else if (c.x - box.left < 0.0f)
                x -= c.x - box.left;
            else if (box.right > contentWidth + 1.0f && x < 0.0f)
                x = std::min(0.0f, x - contentWidth - 1.0f + box.right);
        } else {
            const auto lineHeight = static_cast<float>(layout.lines.lineHeight);
            const auto contentHeight = static_cast<float>(layout.lines.textHeight);
            if (c.y + lineHeight - box.bottom > 0.0f)
                y -= c.y + lineHeight - box.bottom;
            else if (c.y - box.top < 0.0f)
                y -= c.y - box.top;
            else if (box.bottom > contentHeight && y < 0.0f)
                y = std::min(0.0f, y - contentHeight + box.bottom);
        }
    }
    setDrawnValue(m_offsetX, wholePixels(x));
    setDrawnValue(m_offsetY, wholePixels(y));
    layout.setPosition(static_cast<std::int32_t>(box.left + m_offsetX),
                       static_cast<std::int32_t>(box.top + m_offsetY));
}

void UITextBox::updateScrollHandler() {
    TextLayout& layout = textLayoutForDrawing();
    EventHandlers& handlers = events();
    const bool overflows =
        maxLines() >= 2 && static_cast<float>(layout.lines.textHeight) > static_cast<float>(layout.height());
    if (!overflows) {
        handlers.pointerMove.remove(kScrollHandlerKey);
        return;
    }
    if (!handlers.pointerMove.empty())
        return;
    handlers.pointerMove.assign(kScrollHandlerKey, [](UIElement* element, float, float) {
        auto* box = static_cast<UITextBox*>(element);
        TextLayout& text = box->textLayout();
        const float limit = -(static_cast<float>(text.lines.textHeight) - static_cast<float>(text.height()));
        const float delta = MVTouchState::instance()->m_touches[0].deltaY;
        box->m_offsetY = wholePixels(std::clamp(box->m_offsetY + 5.0f * delta, std::min(limit, 0.0f), 0.0f));
        const RectF area = box->textBox();
        text.setPosition(static_cast<std::int32_t>(area.left + box->m_offsetX),
                         static_cast<std::int32_t>(area.top + box->m_offsetY));
        return true;
    });
}

void UITextBox::beforeLayout() {
    if (!m_hintKey.empty())
        m_hint = UString::fromUtf8(MVLocalization::instance().translate(m_hintKey));
    if (!m_hint.isEmpty())
        placeholderLayout().setTextCopy(m_hint);
    if (m_placeholderLayout)
        m_placeholderLayout->update();
    applyScrollOffset();
}

void UITextBox::afterLayout() {
    // The layout pass has put the text at the margins again.
    applyScrollOffset();
    updateScrollHandler();
}

TextLayout& UITextBox::placeholderLayout() {
    if (!m_placeholderLayout) {
        m_placeholderLayout = std::make_unique<TextLayout>();
        m_placeholderLayout->setUseWordList(false);
    }
    return *m_placeholderLayout;
}

void UITextBox::setVerticalTextAlignment(int alignment) {
    textLayout().setVerticalAlignment(alignment);
    if (m_placeholderLayout)
        m_placeholderLayout->setVerticalAlignment(alignment);
    m_verticalAlignmentSet = true;
}

// --- Drawing
// --------------------------------------------------------------------------------------------------

Color UITextBox::effectivePlaceholderColor() const {
    if (m_placeholderColor)
        return *m_placeholderColor;
    return withAlpha(m_textColor, static_cast<std::uint8_t>(m_textColor.a * 0.25f + 0.5f));
}

Color UITextBox::effectiveFocusPlaceholderColor() const {
    return m_focusPlaceholderColor ? *m_focusPlaceholderColor : effectivePlaceholderColor();
}

void UITextBox::drawContent(renderer::Canvas& canvas) {
    TextLayout& layout = textLayoutForDrawing();
    if (maxLines() < 2 && !m_verticalAlignmentSet) {
        layout.setVerticalAlignment(TextLayout::AlignMiddle);
        if (m_placeholderLayout)
            m_placeholderLayout->setVerticalAlignment(TextLayout::AlignMiddle);
    }
    const bool focused = hasFocus();
    if (focused && m_focusBackground) {
        const float a = std::clamp(m_focusAlpha.value_or(alpha()), 0.0f, 1.0f);
        canvas.setBrush(
            Brush::solid(withAlpha(getColor(), static_cast<std::uint8_t>(std::lround(255.0f * a))).packed()));
        canvas.drawSprite(*m_focusBackground, {0.0f, 0.0f, getWidth(), getHeight()});
    } else {
        UIElement::drawContent(canvas);
    }
    fitToWidth();
    const RectF box = textBox();
    if (focused) {
        canvas.pushState();
        drawSelection(canvas, box);
        const RectF window = getGlobalRect(false);
        if (UIEnvironment::current().isWindowActive(window.left, window.top))
            drawCaret(canvas, box);
        canvas.popState();
    }
    canvas.pushState();
    canvas.pushClip();
    canvas.setClipRect(box, true);
    if (!m_codePoints.empty()) {
        const Color color = focused ? effectiveFocusTextColor() : m_textColor;
        if (m_textAnimation && !m_textAnimation->step(*this, canvas, color))
            m_textAnimation.reset();
        if (!m_textAnimation) {
            canvas.setBrush(Brush::solid(color.packed()));
            canvas.drawTextLayout(layout);
        }
    } else if (m_placeholderLayout && !m_placeholderLayout->text().isEmpty()) {
        TextLayout& placeholder = *m_placeholderLayout;
        placeholder.setPosition(layout.x(), layout.y());
        placeholder.setSize(layout.width(), layout.height());
        placeholder.setHorizontalAlignment(layout.horizontalAlignment());
        placeholder.setVerticalAlignment(layout.verticalAlignment());
        placeholder.setFont(layout.font());
        placeholder.setFontSize(layout.fontSize());
        placeholder.update();
        canvas.setBrush(Brush::solid(
            (focused ? effectiveFocusPlaceholderColor() : effectivePlaceholderColor()).packed()));
        canvas.drawTextLayout(placeholder);
    }
    canvas.popClip();
    canvas.popState();
    if (!m_capsLockIndicatorName.empty()) {
        if (UIElement* indicator = findChild(m_capsLockIndicatorName))
            indicator->setVisible(focused && (UIEnvironment::current().lockKeyState(0) & 1) != 0);
    }
}

void UITextBox::fitToWidth() {
    if (m_fitFontSize == 0.0f)
        return;
    TextLayout& layout = textLayoutForDrawing();
    const std::shared_ptr<MVFont> font = layout.font();
    const auto boxWidth = static_cast<float>(layout.width());
    const float textWidth = font ? font->textWidth(displayedText(), m_fitFontSize) : 0.0f;
    if (boxWidth > 0.0f && textWidth > boxWidth) {
        const float ratio = boxWidth / textWidth;
        setFontScale(m_fitFontSize > 0.0f ? -std::floor(ratio * font->lineHeight() * m_fitFontSize)
                                          : std::floor(m_fitFontSize * ratio));
        applyScrollOffset();
    } else {
        setFontScale(m_fitFontSize);
    }
}

void UITextBox::drawSelection(renderer::Canvas& canvas, const RectF& box) {
    const auto [start, end] = selectionRange();
    if (start == end)
        return;
    const std::uint32_t first = toDisplay(start);
    const std::uint32_t last = toDisplay(end);
    std::vector<TextLayout::SelectionRect> rects;
    textLayoutForDrawing().selectionRects(static_cast<std::int32_t>(first),
                                          static_cast<std::int32_t>(last - first), rects);
    // A path, not a rectangle fill: the fill pass writes its colour opaque, a path blends it.
    canvas.setPen(renderer::canvas::Pen{});
    canvas.setBrush(Brush::solid(withAlpha(m_cursorColor, 128).packed()));
    canvas.beginPath();
    for (const TextLayout::SelectionRect& r : rects) {
        const RectF clipped = RectF{static_cast<float>(r.left), static_cast<float>(r.top),
                                    static_cast<float>(r.right), static_cast<float>(r.bottom)}
                                  .intersected(box);
        if (!clipped.isEmpty())
            canvas.drawRect(clipped);
    }
    canvas.endPath();
}

void UITextBox::drawCaret(renderer::Canvas& canvas, const RectF& box) {
    const std::int64_t phase = (now() - m_lastEditTime) % kBlinkPeriodMs;
    // The frame that blinks is drawn; those between show the caret as it was.
    redrawAt(now() + (phase > kBlinkShownMs ? kBlinkPeriodMs - phase : kBlinkShownMs + 1 - phase));
    if (phase > kBlinkShownMs)
        return;
    TextLayout& layout = textLayoutForDrawing();
    const auto display = static_cast<std::int32_t>(toDisplay(m_caret));
    const TextLayout::PointF p = layout.caretPosition(display);
    const auto lineHeight = static_cast<float>(layout.lines.lineHeight);
    float width = MVScreen::instance()->m_scale / accumulatedScale().first;
    if (!(width > 1.0f))
        width = 1.0f;
    canvas.setBrush(Brush::solid(withAlpha(m_cursorColor, 255).packed()));
    const RectF caret = RectF{p.x, p.y, p.x + width, p.y + lineHeight}.intersected(box);
    if (caret.isEmpty())
        return;
    canvas.fillRect(caret);
    if (layout.hasMixedDirections()) {
        const float reach = 0.2f * lineHeight;
        const RectF marker = layout.isRightToLeftAt(display)
                                 ? RectF{p.x - reach, p.y, p.x + width, p.y + width}
                                 : RectF{p.x, p.y, p.x + width + reach, p.y + width};
        const RectF shown = marker.intersected(box);
        if (!shown.isEmpty())
            canvas.fillRect(shown);
    }
}

// --- Pointer
// --------------------------------------------------------------------------------------------------

void UITextBox::moveCaretToPoint(float x, float y) {
    TextLayout& layout = textLayoutForDrawing();
    layout.update();
    auto index = static_cast<std::uint32_t>(std::max(0, layout.sourcePositionAt({x, y})));
    const UString shown = displayedText();
    const std::u32string display = shown.toUtf32();
    while (index < display.size() && isCombiningMark(display[index]))
        ++index;
    restartBlink();
    if (m_inputMask)
        index = m_inputMask->displayToRaw(index);
    setCaretPosition(index);
}

void UITextBox::onPress(float x, float y) {
    if (dead() || !m_focusOnPress)
        return;
    m_pressing = true;
    if (!hasFocus())
        setFocus();
    else
        onFocusIn();
    moveCaretToPoint(x, y);
    m_selectionExtent = 0;
    m_preferredX = -1.0f;
    TextSelectionManager::instance().clearSelection();
    m_pressing = false;
}

void UITextBox::onClick(float x, float y) {
    if (dead() || !m_focusOnPress)
        return;
    if (m_selectOnFocus)
        selectAll();
    if (!hasFocus())
        setFocus();
    if (hasFocus() && m_virtualKeyboard && m_pressing && UIEnvironment::current().isVirtualKeyboardMode()) {
        updateTextInputArea();
        openVirtualKeyboard();
    }
}

void UITextBox::onMove(float x, float y) {
    if (!isPressed() || !hasFocus())
        return;
    const std::int64_t anchor = static_cast<std::int64_t>(m_caret) + m_selectionExtent;
    moveCaretToPoint(x, y);
    m_selectionExtent = static_cast<std::int32_t>(anchor - m_caret);
    if (m_selectionExtent != 0)
        tellImeSelection(static_cast<std::uint32_t>(anchor), m_caret);
    m_preferredX = -1.0f;
}

void UITextBox::onRelease(float x, float y) {
    const int clicks = clickCount();
    if (clicks > 1) {
        TextLayout& layout = textLayoutForDrawing();
        layout.update();
        const auto index = static_cast<std::size_t>(std::max(0, layout.sourcePositionAt({x, y})));
        const auto bounds = findWordBounds(std::u32string_view(m_codePoints), index,
                                           clicks == 3 ? &isLineBreakCodePoint : &isWhiteSpaceCodePoint);
        setSelection(static_cast<std::uint32_t>(bounds.first), static_cast<std::uint32_t>(bounds.second));
    } else if (clicks == 1) {
        onMove(x, y);
    }
    TextSelectionManager::instance().clearSelection();
}

void UITextBox::onPointerEnter(float, float) {
    UIEnvironment::current().setCursorId(kCursorTextBeam);
}

void UITextBox::onPointerLeave() {
    if (isPressed()) {
        const auto [px, py] = InputState::instance().pointerPosition();
        const float scale = MVScreen::instance()->m_scale;
        const RectF rect = getGlobalRect(false);
        onMove(px * scale - rect.left, py * scale - rect.top);
    }
    UIEnvironment::current().setCursorId(kCursorArrow);
}

// --- Focus, text input and the on-screen keyboard
// --------------------------------------------------------------

void UITextBox::onFocusIn() {
    UIEnvironment& environment = UIEnvironment::current();
    environment.startTextInput();
    updateTextInputArea();
    if (!dead() && hasFocus() && m_virtualKeyboard && m_pressing && environment.isVirtualKeyboardMode())
        openVirtualKeyboard();
}

void UITextBox::onFocusOut(bool self) {
    if (!self)
        return;
    finishEditing();
    applyScrollOffset();
    UIEnvironment::current().stopTextInput();
    if (m_imeConnection) {
        MVPlatformIME* connection = m_imeConnection;
        m_imeConnection = nullptr;
        connection->detach(this);
    }
}

std::uint8_t UITextBox::outsideLook() {
    if (!hasFocus())
        return 0;
    const RectF window = getGlobalRect(false);
    UIEnvironment& environment = UIEnvironment::current();
    const bool active = environment.isWindowActive(window.left, window.top);
    const bool capsLock = !m_capsLockIndicatorName.empty() && (environment.lockKeyState(0) & 1) != 0;
    return static_cast<std::uint8_t>(1 | (active ? 2 : 0) | (capsLock ? 4 : 0));
}

void UITextBox::onUpdate() {
    if (hasFocus())
        updateTextInputArea();
    setDrawnValue(m_seenOutsideLook, outsideLook());
    if (m_textAnimation)
        invalidateDrawing();
}

int UITextBox::textInputKind() {
    if (isNumeric())
        return KindNumeric;
    if (m_password)
        return KindPassword;
    if (dynamic_cast<const validation::validators::EmailValidator*>(m_validator.get()))
        return KindEmail;
    return KindText;
}

void UITextBox::updateTextInputArea() {
    if (!hasFocus())
        return;
    UIEnvironment& environment = UIEnvironment::current();
    environment.setTextInputKind(m_keyboardType);
    if (m_keyboardType == 0) {
        const RectF rect = getGlobalRect(false);
        environment.setTextInputRect(rect.left, rect.top, rect.right, rect.bottom);
    }
}

void UITextBox::openVirtualKeyboard() {
    UIEnvironment& environment = UIEnvironment::current();
    if (environment.isGuidedMode() || !environment.isVirtualKeyboardMode())
        return;
    for (const UIElement* e = this; e; e = e->parent()) {
        if (!e->isVisible() || e->dead())
            return;
    }
    const auto [start, end] = selectionRange();
    MVPlatformIME* connection = environment.showVirtualKeyboard(true, displayedText().toUtf8(), start, end,
                                                                maxLines() >= 2, textInputKind());
    m_imeConnection = connection;
    if (!connection)
        return;
    connection->attach(this);
    const ElementRef self = ref();
    connection->setTextHandler([self](const UString& text) {
        if (auto* box = static_cast<UITextBox*>(self.get())) {
            box->setText(text);
            box->notifyChanged();
        }
    });
    connection->setSelectionHandler([self](std::uint32_t a, std::uint32_t b) {
        if (auto* box = static_cast<UITextBox*>(self.get()))
            box->setSelection(a, b);
    });
    connection->setClosedHandler([self] {
        if (auto* box = static_cast<UITextBox*>(self.get()))
            box->m_imeConnection = nullptr;
    });
}

void UITextBox::installKeyboardHandlers(const std::vector<UIElement*>& elements) {
    if (!UIEnvironment::current().isVirtualKeyboardMode())
        return;
    const ElementRef self = ref();
    for (UIElement* element : elements) {
        if (!element)
            continue;
        element->events().press.assign(kKeyboardHandlerKey, [self](UIElement*, float, float) {
            auto* box = static_cast<UITextBox*>(self.get());
            UIEnvironment& environment = UIEnvironment::current();
            if (box && box->m_virtualKeyboard && !environment.isVirtualKeyboardShown() &&
                environment.isVirtualKeyboardSliding()) {
                box->updateTextInputArea();
                box->openVirtualKeyboard();
            }
            return true;
        });
    }
}

} // namespace F2
