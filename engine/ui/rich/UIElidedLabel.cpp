#include "engine/ui/rich/UIElidedLabel.h"

#include "engine/renderer/Color.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/rich/TextLineBoxes.h"

#include <cmath>
#include <limits>

namespace F2 {

namespace {

AttributeRegistry& elidedLabelAttributes() {
    static AttributeRegistry* table = newControlAttributeTable();
    return *table;
}

std::uint32_t wholePixels(float value) {
    return std::isfinite(value) && value > 0.0f && value < 4294967296.0f ? static_cast<std::uint32_t>(value)
                                                                         : 0;
}

} // namespace

UIElidedLabel::UIElidedLabel() {
    registerTrackedDrawing<UIElidedLabel>();
    setMaxLines(std::numeric_limits<int>::max());
}

UIElidedLabel::~UIElidedLabel() = default;

void UIElidedLabel::registerClass() {
    static const bool done =
        (registerControlClass<UIElidedLabel>("elidedLabel", elidedLabelAttributes(), false), true);
    (void)done;
}

void UIElidedLabel::setText(const UString& text) {
    if (!(text == m_text)) {
        m_text = text;
        invalidateLayout();
        invalidateDrawing();
    }
    m_textLocKey.clear();
}

void UIElidedLabel::setTextLocKey(const std::string& key) {
    if (key != m_textLocKey) {
        m_textLocKey = key;
        m_locRevision = MVLocalization::instance().revision();
        invalidateLayout();
    }
    m_text = UString::fromUtf8(MVLocalization::instance().translate(key));
    invalidateDrawing();
}

void UIElidedLabel::beforeLayout() {
    if (!m_textLocKey.empty() && MVLocalization::instance().revision() != m_locRevision) {
        m_locRevision = MVLocalization::instance().revision();
        m_text = UString::fromUtf8(MVLocalization::instance().translate(m_textLocKey));
    }
    UIElement::setText(m_text);
}

TextLayout& UIElidedLabel::boxLayout(float width, float height) {
    TextLayout& layout = textLayoutForDrawing();
    layout.setTextCopy(m_text);
    layout.setPosition(0, 0);
    layout.setMultiLine(true);
    layout.setSize(wholePixels(width), wholePixels(height));
    layout.setElisionMode(TextLayout::ElideNone);
    return layout;
}

void UIElidedLabel::afterLayout() {
    m_tailLayout.setTextCopy(UString());
    m_tailTop = 0.0f;
    const float width = this->width();
    const float height = this->height();
    if (m_text.isEmpty() || width <= 0.0f || height <= 0.0f)
        return;
    TextLayout& layout = boxLayout(width, height);
    const bool notify = layout.notifyElision();
    layout.setNotifyElision(false);
    const std::vector<TextLineBox> lines = textLineBoxes(layout);
    layout.setNotifyElision(notify);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].bottom <= height)
            continue;
        if (i > 0) {
            m_tailTop = lines[i - 1].top;
            m_tailLayout.setTextCopy(m_text.mid(lines[i - 1].first).trimmed());
        } else {
            m_tailLayout.setTextCopy(m_text);
        }
        break;
    }
    m_tailLayout.setHorizontalAlignment(layout.horizontalAlignment());
    m_tailLayout.setTextCase(layout.textCase());
    m_tailLayout.setWordWrap(layout.wordWrap());
    m_tailLayout.setFont(layout.font());
    m_tailLayout.setFontSize(layout.fontSize());
    invalidateDrawing();
}

void UIElidedLabel::measureTextWidth() {
    UIElement::measureTextWidth();
    const float limit = maxWidth();
    if (limit > 0.0f && width() > limit) {
        setWidth(limit);
        if (TextLayout* layout = textLayoutIfAny())
            layout->setWidth(wholePixels(limit));
    }
}

void UIElidedLabel::rebuildParts() {
    m_tailLayout.setTextCopy(UString());
    m_tailTop = 0.0f;
    m_elided = false;
    buildParts();
}

UIElement* UIElidedLabel::clone() {
    auto* copy = new UIElidedLabel();
    copy->copyPropertiesFrom(*this);
    copy->m_text = m_text;
    copy->m_textLocKey = m_textLocKey;
    copy->m_tailLayout.setTextCopy(m_tailLayout.text());
    copy->m_tailTop = m_tailTop;
    copy->m_elided = m_elided;
    return copy;
}

void UIElidedLabel::drawContent(renderer::Canvas& canvas) {
    UIElement::drawContent(canvas);
    const float width = getWidth();
    const float height = getHeight();
    if (m_text.isEmpty() || width <= 0.0f || height <= 0.0f)
        return;
    const bool hasTail = !m_tailLayout.text().isEmpty();
    TextLayout& layout = boxLayout(width, height);
    const bool notify = layout.notifyElision();
    layout.setNotifyElision(false);
    canvas.setBrush(renderer::canvas::Brush::solid(getColor().packed()));
    auto clipped = [&canvas](TextLayout& text, const renderer::canvas::RectF& clip) {
        canvas.pushClip();
        canvas.setClipRect(clip, true);
        canvas.drawTextLayout(text);
        canvas.popClip();
    };
    clipped(layout, {0.0f, 0.0f, width, hasTail ? m_tailTop : height});
    layout.setNotifyElision(notify);
    bool elided = false;
    if (hasTail) {
        m_tailLayout.setPosition(0, static_cast<std::int32_t>(m_tailTop));
        m_tailLayout.setMultiLine(false);
        m_tailLayout.setSize(wholePixels(width), wholePixels(height));
        m_tailLayout.setElisionMode(TextLayout::ElideEnd);
        clipped(m_tailLayout, {0.0f, 0.0f, width, height});
        elided = m_tailLayout.isElided();
    }
    if (elided != m_elided) {
        m_elided = elided;
        layout.elisionChanged.emit(elided);
        elidedChanged.emit(elided);
    }
}

} // namespace F2
