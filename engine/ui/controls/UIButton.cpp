#include "engine/ui/controls/UIButton.h"

#include "engine/renderer/Color.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/animation/IAnimation.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/themes/VozThemeData.h"
#include "engine/ui/widgets/LayoutKeywords.h"
#include "engine/ui/widgets/WordBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace F2 {

using renderer::canvas::PointF;
using renderer::canvas::RectF;

namespace {

constexpr float kSmallestScale = 1.1920929e-7f; // 2^-23

std::int64_t now() {
    return UIEnvironment::current().elapsedMs();
}

UIButton* asButton(UIElement* element) {
    return dynamic_cast<UIButton*>(element);
}

std::string boolText(bool value) {
    return value ? "true" : "false";
}

std::int64_t nonNegative(std::string_view text) {
    const std::string copy(text);
    return std::max<std::int64_t>(0, std::strtol(copy.c_str(), nullptr, 10));
}

bool isWordSeparator(char16_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || (c >= 0x2000 && c <= 0x200B) || c == 0x205F ||
           c == 0x3000;
}

bool isLineSeparator(char16_t c) {
    return c == 0x0A || c == 0x0D;
}

const bool g_registered = (UIButton::registerAttributes(), UIButton::registerClass(), true);

} // namespace

UIButton::UIButton() {
    m_kind = kKind;
    registerTrackedDrawing<UIButton>();
}

UIButton::~UIButton() = default;

// --- Attributes and registration
// -------------------------------------------------------------------------------

AttributeRegistry& UIButton::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* t = new AttributeRegistry();
        using E = UIElement*;
        using V = std::string_view;
        t->registerAttribute(
            "hitbg",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->setImage(std::string(v), b->m_hitBackground, b->m_hitBackgroundName);
                return true;
            },
            [](E e) { return asButton(e) ? asButton(e)->m_hitBackgroundName : std::string(); });
        t->registerAttribute(
            "icon",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->setImage(std::string(v), b->m_icon, b->m_iconName);
                return true;
            },
            [](E e) { return asButton(e) ? asButton(e)->m_iconName : std::string(); });
        t->registerAttribute(
            "hitIcon",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->setImage(std::string(v), b->m_hitIcon, b->m_hitIconName);
                return true;
            },
            [](E e) { return asButton(e) ? asButton(e)->m_hitIconName : std::string(); });
        t->registerAttribute(
            "part",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->m_part = stringToBool(v);
                return true;
            },
            [](E e) { return boolText(asButton(e) && asButton(e)->m_part); });
        t->registerAttribute(
            "uppercase",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->m_uppercase = stringToBool(v);
                return true;
            },
            [](E e) { return boolText(asButton(e) && asButton(e)->m_uppercase); });
        t->registerAttribute(
            "iconAlign",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->m_iconAlign = keywords::IconFit::parse(v.data(), v.size());
                return true;
            },
            [](E e) {
                return std::string(keywords::IconFit::name(asButton(e) ? asButton(e)->m_iconAlign : -1));
            });
        t->registerAttribute(
            "maxFontScale",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->m_maxFontScale = stringToFloat(std::string(v).c_str());
                return true;
            },
            [](E e) { return fmt::format("{}", asButton(e) ? asButton(e)->m_maxFontScale : 0.0f); });
        t->registerAttribute(
            "repeatClick",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->m_repeatClick = stringToBool(v);
                return true;
            },
            [](E e) { return boolText(asButton(e) && asButton(e)->m_repeatClick); });
        t->registerAttribute(
            "repeatDuration",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->m_repeatDuration = nonNegative(v);
                return true;
            },
            [](E e) { return fmt::format("{}", asButton(e) ? asButton(e)->m_repeatDuration : 0); });
        t->registerAttribute(
            "repeatAccelerationDuration",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->m_repeatAcceleration = nonNegative(v);
                return true;
            },
            [](E e) { return fmt::format("{}", asButton(e) ? asButton(e)->m_repeatAcceleration : 0); });
        t->registerAttribute(
            "textDecoration",
            [](E e, V v) {
                UIButton* b = asButton(e);
                if (!b)
                    return true;
                int flags = 0;
                for (const std::string& piece : splitString(v, "|")) {
                    const std::string lower = UString::fromUtf8(piece).toLower().toUtf8();
                    if (lower == "underline")
                        flags |= Underline;
                    else if (lower == "overline")
                        flags |= Overline;
                    else if (lower == "linethrough")
                        flags |= LineThrough;
                }
                b->m_decorationFlags = flags;
                b->m_decorationStart = now();
                b->m_decorationDuration = 0;
                return true;
            },
            [](E e) {
                const int flags = asButton(e) ? asButton(e)->m_decorationFlags : 0;
                std::string text;
                for (auto [bit, name] : {std::pair{Underline, "underline"}, std::pair{Overline, "overline"},
                                         std::pair{LineThrough, "linethrough"}}) {
                    if (flags & bit)
                        text += (text.empty() ? "" : "|") + std::string(name);
                }
                return text;
            });
        t->registerAttribute(
            "textDecorationStyle",
            [](E e, V v) {
                if (UIButton* b = asButton(e))
                    b->m_decorationStyle = v == "double"   ? Double
                                           : v == "dotted" ? Dotted
                                           : v == "dashed" ? Dashed
                                           : v == "wavy"   ? Wavy
                                                           : Solid;
                return true;
            },
            [](E e) {
                static const char* const names[] = {"solid", "double", "dotted", "dashed", "wavy"};
                const int style = asButton(e) ? asButton(e)->m_decorationStyle : 0;
                return std::string(style >= 0 && style < 5 ? names[style] : "");
            });
        t->fallbackSetter = &AttributeRegistry::setOnElement;
        t->fallbackGetter = &AttributeRegistry::getFromElement;
        return t;
    }();
    return *table;
}

void UIButton::registerAttributes() {
    static const bool done = [] {
        ElementClassInfo& record = elementClassInfo<UIButton>();
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

void UIButton::registerClass() {
    static const bool done = [] {
        registerElementClass<UIButton>("button");
        return true;
    }();
    (void)done;
}

bool UIButton::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIButton::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIButton*>(this));
}

void UIButton::setImage(const std::string& name, const renderer::Sprite*& sprite, std::string& stored) {
    renderer::AtlasManager* atlas = renderer::AtlasManager::current();
    setDrawnValue(sprite, atlas && !name.empty() ? atlas->getImage(name) : nullptr);
    stored = name;
}

UIElement* UIButton::clone() {
    auto* copy = new UIButton();
    copy->copyPropertiesFrom(*this);
    copy->m_down = m_down;
    copy->m_part = m_part;
    copy->m_hitBackground = m_hitBackground;
    copy->m_icon = m_icon;
    copy->m_hitIcon = m_hitIcon;
    copy->m_uppercase = m_uppercase;
    copy->m_iconAlign = m_iconAlign;
    copy->m_maxFontScale = m_maxFontScale;
    copy->m_repeatClick = m_repeatClick;
    copy->m_selecting = m_selecting;
    copy->m_selectionAnchor = m_selectionAnchor;
    copy->m_selectionCaret = m_selectionCaret;
    copy->m_lastFireTime = m_lastFireTime;
    copy->m_repeatDuration = m_repeatDuration;
    copy->m_currentInterval = m_currentInterval;
    copy->m_repeatAcceleration = m_repeatAcceleration;
    return copy;
}

// --- Text, decoration and animation
// ----------------------------------------------------------------------------

void UIButton::setText(const UString& text) {
    m_textAnimation.reset();
    UIElement::setText(text);
}

void UIButton::setTextLocKey(const std::string& key) {
    m_textAnimation.reset();
    UIElement::setTextLocKey(key);
}

void UIButton::setTextDecoration(int flags, std::int64_t durationMs) {
    invalidateDrawing();
    m_decorationFlags = flags;
    m_decorationStart = now();
    const float speed = animationDurationScale();
    if (speed != 1.0f)
        durationMs = durationMs * static_cast<std::int64_t>(speed * 100.0f) / 100;
    m_decorationDuration = durationMs;
}

void UIButton::setTextAnimated(const UString& text, int kind, float durationMs, PointF firstGap,
                               PointF secondGap) {
    const UString current = textLayoutForDrawing().text();
    std::unique_ptr<ITextAnimation> animation =
        makeTextAnimation(*this, kind, durationMs, current, text, firstGap, secondGap);
    setText(text);
    m_textAnimation = std::move(animation);
    invalidateDrawing();
}

void UIButton::beforeLayout() {
    // Laid out because something changed: the frame is drawn anyway.
    TextLayout& layout = textLayoutForDrawing();
    if (m_uppercase)
        layout.setTextCase(TextLayout::CaseUpper);
    if (maxLines() <= 10 && !textAlignmentSet())
        layout.setHorizontalAlignment(TextLayout::AlignCenter);
    fitFontScale();
    layout.refreshIfStale();
}

void UIButton::fitFontScale() {
    if (std::fabs(m_maxFontScale) <= kSmallestScale)
        return;
    TextLayout& layout = textLayoutForDrawing();
    const std::shared_ptr<MVFont>& font = layout.font();
    float size = m_maxFontScale;
    if (font) {
        const UString& text = layout.text();
        const float boxWidth = static_cast<float>(layout.width());
        const float measured = font->textWidth(text, m_maxFontScale);
        if (measured > boxWidth && measured > 0.0f && boxWidth > 0.0f) {
            size = m_maxFontScale > 0.0f
                       ? -std::floor(boxWidth / measured * font->lineHeight() * m_maxFontScale)
                       : std::floor(m_maxFontScale * boxWidth / measured);
            const float base = size;
            for (float k = 0.99f; k > 0.0f; k -= 0.01f) {
                size = base * k;
                if (font->textWidth(text, size) <= boxWidth)
                    break;
            }
        }
    }
    setFontScale(size);
}

// --- Selection
// -------------------------------------------------------------------------------------------------

namespace {

int textLength(const UIElement& element) {
    const TextLayout* layout = element.textLayoutIfAny();
    return layout ? layout->text().length() : 0;
}

} // namespace

int UIButton::selectionStart() const {
    return std::min({m_selectionAnchor, m_selectionCaret, textLength(*this)});
}

int UIButton::selectionEnd() const {
    return std::min(std::max(m_selectionAnchor, m_selectionCaret), textLength(*this));
}

int UIButton::characterAt(float x, float y) {
    if (y < 0.0f)
        return 0;
    if (y > getHeight())
        return textLength(*this);
    return textLayoutForDrawing().sourcePositionAt({x, y});
}

bool UIButton::startSelectionAt(float x, float y) {
    invalidateDrawing();
    m_selectionAnchor = m_selectionCaret = characterAt(x, y);
    m_selecting = true;
    return true;
}

void UIButton::setTextSelection(PointF start, PointF current) {
    if (!isTextSelectable())
        return;
    startSelectionAt(start.x, start.y);
    m_selectionCaret = characterAt(current.x, current.y);
}

bool UIButton::endSelection() {
    if (!isTextSelectable() || !m_selecting)
        return false;
    if (m_selectionCaret < m_selectionAnchor)
        std::swap(m_selectionCaret, m_selectionAnchor);
    const int length = textLength(*this);
    setDrawnValue(m_selectionAnchor, std::min(m_selectionAnchor, length));
    setDrawnValue(m_selectionCaret, std::min(m_selectionCaret, length));
    m_selecting = false;
    return true;
}

void UIButton::selectAllText() {
    if (!isTextSelectable())
        return;
    setDrawnValue(m_selectionAnchor, 0);
    setDrawnValue(m_selectionCaret, textLength(*this));
}

void UIButton::clearTextSelection() {
    if (!isTextSelectable())
        return;
    setDrawnValue(m_selectionAnchor, 0);
    setDrawnValue(m_selectionCaret, 0);
}

UString UIButton::selectedText() {
    if (!isTextSelectable())
        return {};
    const int start = selectionStart();
    UString text = textLayoutForDrawing().text().substr(start, selectionEnd() - start);
    if (!text.isEmpty())
        text.append(u'\n');
    return text;
}

bool UIButton::copySelection() {
    if (!isTextSelectable())
        return false;
    UIEnvironment::current().setClipboardText(selectedText().toUtf8());
    return true;
}

void UIButton::setTextSelectionColor(const Color& color) {
    setDrawnValue(m_selectionColor, color.packed());
}

Color UIButton::textSelectionColor() {
    return Color{
        static_cast<std::uint8_t>(m_selectionColor), static_cast<std::uint8_t>(m_selectionColor >> 8),
        static_cast<std::uint8_t>(m_selectionColor >> 16), static_cast<std::uint8_t>(m_selectionColor >> 24)};
}

// --- Input and the frame
// ---------------------------------------------------------------------------------------

void UIButton::onPress(float x, float y) {
    if (!isEnabled())
        return;
    setDrawnValue(m_down, true);
    m_lastFireTime = now();
    m_currentInterval = m_repeatDuration;
    if (TextSelectionManager::textSelectionMode() && isTextSelectable() &&
        TextSelectionManager::instance().beginSelection(this))
        startSelectionAt(x, y);
}

void UIButton::onRelease(float x, float y) {
    setDrawnValue(m_down, false);
    endSelection();
    if (!isTextSelectable() || clickCount() <= 1)
        return;
    const UString& text = textLayoutForDrawing().text();
    const auto [start, end] =
        findWordBounds(std::u16string_view(text.begin(), static_cast<std::size_t>(text.length())),
                       static_cast<std::size_t>(std::max(0, characterAt(x, y))),
                       clickCount() == 3 ? &isLineSeparator : &isWordSeparator);
    setDrawnValue(m_selectionAnchor, static_cast<int>(start));
    setDrawnValue(m_selectionCaret, static_cast<int>(end));
}

void UIButton::onUpdate() {
    // A text animation and a decoration being revealed change what is drawn in every frame until they end.
    if (m_textAnimation ||
        (m_decorationDuration > 0 && (m_decorationFlags & (Underline | Overline | LineThrough))))
        invalidateDrawing();
    if (!isEnabled() || !m_down || !m_repeatClick)
        return;
    EventHandlers* handlers = eventsIfAny();
    if (!handlers || handlers->click.empty())
        return;
    const std::int64_t t = now();
    if (t - m_lastFireTime < m_currentInterval)
        return;
    m_lastFireTime = t;
    m_currentInterval = std::max<std::int64_t>(m_currentInterval - m_repeatAcceleration, 0);
    handlers->click.invoke(this);
}

// --- Drawing
// ---------------------------------------------------------------------------------------------------

void UIButton::drawContent(renderer::Canvas& canvas) {
    const auto [w, h] = getSize();
    const RectF whole{0.0f, 0.0f, w, h};
    if (m_down && m_hitBackground)
        canvas.drawSpriteMode(*m_hitBackground, whole, 1);
    else
        UIElement::drawContent(canvas);
    if (const renderer::Sprite* icon = m_down && m_hitIcon ? m_hitIcon : m_icon) {
        if (m_iconAlign == IconFill)
            canvas.drawSprite(*icon, whole);
        else
            canvas.drawSpriteMode(*icon, whole, m_iconAlign == IconFit ? 3 : 1);
    }
    TextLayout& layout = textLayoutForDrawing();
    if (maxLines() == 1 && heightMode() != SizeText)
        layout.setVerticalAlignment(TextLayout::AlignMiddle);
    if (layout.text().isEmpty() && layout.textKey().empty())
        return;
    if (m_maxFontScale != 0.0f)
        fitFontScale();
    if (m_textAnimation) {
        if (m_textAnimation->step(*this, canvas, getColor()))
            return;
        m_textAnimation.reset();
    }
    drawSelection(canvas);
    canvas.setBrush(renderer::canvas::Brush::solid(getColor().packed()));
    canvas.drawTextLayout(layout);
    if (m_decorationFlags & (Underline | Overline | LineThrough))
        drawDecorations(canvas);
}

void UIButton::drawSelection(renderer::Canvas& canvas) {
    if (!isTextSelectable() || m_selectionAnchor == m_selectionCaret)
        return;
    std::vector<TextLayout::SelectionRect> rects;
    const int start = selectionStart();
    textLayoutForDrawing().selectionRects(start, selectionEnd() - start, rects);
    std::uint32_t colour = m_selectionColor;
    if (colour == 0) {
        ThemeManager* themes = ThemeManager::instance();
        Color theme = themes && themes->currentTheme ? themes->currentTheme->textSelection
                                                     : VozThemeData{}.textSelection;
        theme.a = 128;
        colour = theme.packed();
    }
    const auto [w, h] = getSize();
    canvas.pushState();
    canvas.setBrush(renderer::canvas::Brush::solid(colour));
    for (const TextLayout::SelectionRect& r : rects) {
        const RectF rect{std::max(0.0f, float(r.left)), std::max(0.0f, float(r.top)),
                         std::min(w, float(r.right)), std::min(h, float(r.bottom))};
        if (rect.right > rect.left && rect.bottom > rect.top)
            canvas.fillRect(rect);
    }
    canvas.popState();
}

void UIButton::drawDecorations(renderer::Canvas& canvas) {
    using renderer::canvas::Pen;
    TextLayout& layout = textLayoutForDrawing();
    layout.update();
    const TextLines& lines = layout.lines;
    Pen pen(getColor().packed(), 1.0f, m_decorationStyle == Dotted ? Pen::Dotted : Pen::Solid, 0, 0);
    if (m_decorationStyle == Dashed) {
        pen.style = Pen::CustomDash;
        pen.setDashPattern({3.0f, 2.0f});
    }
    float total = 0.0f;
    for (const TextLines::Line& line : lines.lineList)
        total += static_cast<float>(line.width);
    if (m_decorationDuration > 0) {
        float p = static_cast<float>(now() - m_decorationStart) / static_cast<float>(m_decorationDuration);
        if (p >= 1.0f) {
            p = 1.0f;
            m_decorationDuration = 0;
        }
        total = std::trunc(total * p);
    }
    const float lineHeight = static_cast<float>(lines.lineHeight);
    const float spacing = layout.lineSpacing() > 0.0f ? layout.lineSpacing() : 1.0f;
    float underlineY = 2.0f * lineHeight - std::trunc(lineHeight / spacing) - 2.0f;
    float topY = 0.0f;
    canvas.pushState();
    canvas.beginPath();
    canvas.setPen(pen);
    const float originX = static_cast<float>(layout.x());
    const float originY = static_cast<float>(layout.y()) + static_cast<float>(lines.textTop);
    for (const TextLines::Line& line : lines.lineList) {
        if (total < 1.0f)
            break;
        const float x0 = originX + static_cast<float>(line.x);
        const float used = std::min(total, static_cast<float>(line.width));
        const float x1 = x0 + used;
        if (m_decorationFlags & Underline)
            drawDecorationLine(canvas, x0, x1, originY + underlineY, -1);
        if (m_decorationFlags & Overline)
            drawDecorationLine(canvas, x0, x1, originY + topY, 1);
        if (m_decorationFlags & LineThrough)
            drawDecorationLine(canvas, x0, x1,
                               originY + topY + static_cast<float>((lines.ascender - lines.descender) / 2),
                               0);
        underlineY += lineHeight;
        topY += lineHeight;
        total -= used;
    }
    canvas.endPath();
    canvas.popState();
}

void UIButton::drawDecorationLine(renderer::Canvas& canvas, float x0, float x1, float y, int direction) {
    switch (m_decorationStyle) {
    case Double:
        if (direction != 0) {
            canvas.drawLine({x0, y}, {x1, y});
            canvas.drawLine({x0, y - 3.0f * static_cast<float>(direction)},
                            {x1, y - 3.0f * static_cast<float>(direction)});
        } else {
            canvas.drawLine({x0, y - 0.5f}, {x1, y - 0.5f});
            canvas.drawLine({x0, y + 2.5f}, {x1, y + 2.5f});
        }
        break;
    case Wavy: {
        const int n = static_cast<int>(std::round((x1 - x0) / 6.0f));
        if (n <= 0)
            break;
        const float step = (x1 - x0) / static_cast<float>(2 * n);
        PointF point{x0, y + 1.5f};
        canvas.moveTo(point);
        for (int i = 0; i < 2 * n; ++i) {
            const float up = i % 2 == 0 ? -1.0f : 1.0f;
            const PointF end{point.x + step, point.y};
            canvas.tangentArcTo({0.0f, up}, end);
            point = end;
        }
        break;
    }
    default:
        canvas.drawLine({x0, y}, {x1, y});
        break;
    }
}

} // namespace F2
