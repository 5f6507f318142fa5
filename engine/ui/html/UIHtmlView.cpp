#include "engine/ui/html/UIHtmlView.h"

#include "engine/base/Logger.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/MVScreen.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/html/BlockDump.h"
#include "engine/ui/html/ContentItem.h"
#include "engine/ui/html/ContentMedia.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/DebugSwitches.h"
#include "engine/ui/html/EncodingRepair.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/Parser.h"
#include "engine/ui/html/Placeholder.h"
#include "engine/ui/html/Rendering.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TagMedia.h"
#include "engine/ui/html/ThemeClasses.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>

namespace F2 {

namespace {

float currentScreenScale() {
    return MVScreen::instance()->m_scale;
}

} // namespace

UIHtmlView::UIHtmlView()
    : m_events(std::make_shared<html::Events>())
    , m_cssSelector(std::make_shared<html::CssSelector>()) {
    registerTrackedDrawing<UIHtmlView>();
}

UIHtmlView::~UIHtmlView() = default;

void UIHtmlView::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UIHtmlView>("htmlview");
        record.base = &elementClassInfo<UIElement>();
        UIBuilder::registerElement("htmlview", [] { return static_cast<UIElement*>(new UIHtmlView()); });
        return true;
    }();
    (void)done;
}

// --- Building
// --------------------------------------------------------------------------------------------------

void UIHtmlView::setHtml(const std::string& html) {
    // The text is repaired before it is parsed, so that the stored text and the shown document agree.
    m_html = html;
    if (m_checkEncoding)
        html::repairEncoding(m_html);
    build();
}

void UIHtmlView::setText(const UString& text) {
    setHtml(text.toUtf8());
}

void UIHtmlView::setTextLocKey(const std::string& key) {
    if (!key.empty())
        setHtml(MVLocalization::instance().translate(key));
}

void UIHtmlView::build() {
    float fontSize = fontScale();
    if (fontSize > -7.0f && fontSize < 0.13f) {
        getLogger().error("Too small font size for html: {} Set default: {}", fontSize, kDefaultFontSize);
        fontSize = kDefaultFontSize;
    }
    html::Parser parser(m_html, true);
    for (const auto& filter : m_filters) {
        if (filter)
            parser.removeTags(*filter);
    }
    m_events->clear();

    html::LayoutParams params;
    params.parser = &parser;
    params.cssSelector = m_cssSelector.get();
    params.eventsPtr = m_events;
    params.width = layoutWidth();
    params.fontSize = fontSize;
    params.baseLinks = m_baseLinks;
    params.mediaSelectable = m_mediaSelectable;
    {
        html::ScopedSwitch unsupported(html::DebugSwitches::unsupportedNames(),
                                       (m_debugFlags & DebugFlag::UnsupportedNames) != 0);
        m_document = html::Layout::create(params);
    }
    invalidateDrawing();
    if (m_debugFlags & DebugFlag::DumpTags) {
        getLogger().error("Html tag tree:");
        html::dumpTags(parser.root().get());
        getLogger().error("Html tag tree end");
    }
    if (!m_document) {
        getLogger().error("Something went wrong with html :(");
        return;
    }
    relayoutDocument();
}

float UIHtmlView::layoutWidth() {
    if (m_recordedWidthMode == SizeAuto || m_recordedWidthMode == SizeText ||
        m_recordedWidthMode == SizeFill) {
        for (UIElement* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
            if (ancestor->width() > 0.0f && !ancestor->scrollsHorizontally())
                return ancestor->width();
        }
        return MVScreen::instance()->width();
    }
    return std::max(1.0f, std::min(width(), maxWidth()));
}

void UIHtmlView::relayoutDocument() {
    m_document->layout(m_document->width(), m_document->fontSize());
    requestLayout(true, false);
    m_screenScale = currentScreenScale();
    if (m_debugFlags & DebugFlag::DumpBlocks)
        html::dumpBlocks(m_document->root().get());
}

void UIHtmlView::styleApplied() {
    if (html::applyThemeClasses(*m_cssSelector) && (m_document || !m_html.empty()))
        build();
}

std::shared_ptr<callback<void(html::Event*)>> UIHtmlView::onHtmlEvent(HtmlEventHandler handler) {
    auto connection = m_events->signal().connect(std::move(handler));
    m_eventConnections.push_back(connection);
    return connection;
}

void UIHtmlView::disconnectHtmlEvents() {
    for (const auto& connection : m_eventConnections)
        connection->disconnect();
    m_eventConnections.clear();
}

std::shared_ptr<callback<void(float, float)>> UIHtmlView::onSizeChanged(SizeHandler handler) {
    auto connection = m_sizeChanged.connect(std::move(handler));
    m_sizeConnections.push_back(connection);
    return connection;
}

void UIHtmlView::collectTextBlocks(
    std::vector<std::pair<std::weak_ptr<html::TextBlock>, std::shared_ptr<html::BlockRect>>>& out) const {
    if (m_document)
        m_document->collectTextBlocks(out);
}

// --- The frame and sizing
// --------------------------------------------------------------------------------------

void UIHtmlView::onUpdate() {
    if (!m_document)
        return;
    if (mediaChanging())
        invalidateDrawing();
    if (!m_widthModeKnown) {
        m_recordedWidthMode = widthMode();
        m_widthModeKnown = true;
    }
    if (width() == m_document->contentWidth() && height() == m_document->contentHeight() &&
        currentScreenScale() == m_screenScale)
        return;
    relayoutDocument();
    if (m_relayoutParent && parent())
        parent()->requestLayout(true, false);
    m_sizeChanged.emit(getWidth(), getHeight());
}

bool UIHtmlView::mediaChanging() const {
    for (const auto& media : m_document->media()) {
        if (media->placeholder() && media->placeholder()->alpha() > 0.0f)
            return true;
        const html::ContentMedia* drawn = media->drawnContent();
        if (drawn && (drawn->playing() || drawn->state() == html::ContentState::Loading))
            return true;
    }
    return false;
}

void UIHtmlView::measureTextWidth() {
    if (m_document && widthMode() == SizeText)
        setWidthImmediately(m_document->contentWidth());
}

void UIHtmlView::fitHeightToText() {
    if (m_document && heightMode() == SizeText)
        setHeightImmediately(m_document->contentHeight());
}

bool UIHtmlView::resetAutoSize() {
    // The element's own reset measures its text layout, which the view has none of.
    const bool result = UIElement::resetAutoSize();
    fitHeightToText();
    return result;
}

void UIHtmlView::fitToChildren() {
    UIElement::fitToChildren();
    if (!m_document)
        return;
    if (widthMode() == SizeAuto)
        setWidthImmediately(m_document->contentWidth());
    if (heightMode() == SizeAuto)
        setHeightImmediately(m_document->contentHeight());
}

// --- Drawing and description
// -----------------------------------------------------------------------------------

void UIHtmlView::drawContent(renderer::Canvas& canvas) {
    UIElement::drawContent(canvas);
    if (!m_document)
        return;
    html::ScopedSwitch overlays(html::DebugSwitches::renderOverlays(),
                                (m_debugFlags & DebugFlag::RenderOverlays) != 0);
    html::renderDocument(m_document.get(), &canvas);
}

void UIHtmlView::writeJson(json::JsonStringBuilder& builder) {
    UIElement::writeJson(builder);
    builder.addString("htmlText", m_html);
    std::vector<html::ContentItem> items;
    if (m_document && m_document->root())
        html::collectContentItems(*m_document->root(), items);
    std::string text;
    for (const html::ContentItem& item : items) {
        if (!text.empty() && !item.text.empty())
            text += ' ';
        text += item.text;
    }
    builder.addString("text", text);
    builder.beginArray("items");
    for (const html::ContentItem& item : items) {
        builder.beginObject();
        builder.addString("type", html::contentItemKindName(item.kind));
        if (!item.text.empty())
            builder.addString("text", item.text);
        if (!item.href.empty())
            builder.addString("href", item.href);
        builder.addFloat("x", item.x);
        builder.addFloat("y", item.y);
        builder.addFloat("width", item.width);
        builder.addFloat("height", item.height);
        builder.endObject();
    }
    builder.endArray();
}

// --- Pointer and selection
// -------------------------------------------------------------------------------------

void UIHtmlView::hover(float x, float y) {
    if (!m_document || !m_document->hover(x, y))
        return;
    requestLayout(true, false);
    m_screenScale = currentScreenScale();
    if (m_debugFlags & DebugFlag::DumpBlocks)
        html::dumpBlocks(m_document->root().get());
}

void UIHtmlView::onPointerLeave() {
    if (!m_document || !m_document->leave())
        return;
    requestLayout(true, false);
    m_screenScale = currentScreenScale();
}

void UIHtmlView::onPress(float x, float y) {
    if (!isTextSelectable() || !m_document || m_pressed || !InputState::instance().primaryDown() ||
        !TextSelectionManager::instance().beginSelection(this))
        return;
    m_pressed = true;
    m_document->press(x, y);
    invalidateDrawing();
}

void UIHtmlView::onClick(float x, float y) {
    UIElement::onClick(x, y);
    if (!m_document)
        return;
    std::int32_t kind = 0;
    if (clickCount() > 1 && isTextSelectable())
        kind = clickCount() == 3 ? 2 : 1;
    // The click's handlers may replace the document.
    const std::shared_ptr<html::Layout> document = m_document;
    document->click(x, y, kind);
    invalidateDrawing();
}

bool UIHtmlView::copyText() {
    if (!isTextSelectable())
        return false;
    UIEnvironment::current().setClipboardText(m_document ? m_document->selectedText() : std::string());
    return true;
}

void UIHtmlView::selectAllText() {
    if (isTextSelectable() && m_document) {
        m_document->setAllSelected(true);
        invalidateDrawing();
    }
}

void UIHtmlView::clearTextSelection() {
    m_mediaSelectable = false;
    if (isTextSelectable() && m_document) {
        m_document->setAllSelected(false);
        invalidateDrawing();
    }
}

UString UIHtmlView::selectedText() {
    return m_document ? UString::fromUtf8(m_document->selectedText()) : UString();
}

void UIHtmlView::setTextSelection(renderer::canvas::PointF start, renderer::canvas::PointF end) {
    if (!isTextSelectable() || !m_document)
        return;
    m_pressed = true;
    m_document->press(start.x, start.y);
    m_document->drag(end.x, end.y);
    invalidateDrawing();
}

} // namespace F2
