#include "engine/ui/html/Rendering.h"

#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/text/UString.h"
#include "engine/ui/html/Border.h"
#include "engine/ui/html/Color.h"
#include "engine/ui/html/ContentItem.h"
#include "engine/ui/html/DebugSwitches.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/Line.h"
#include "engine/ui/html/SelectionColor.h"
#include "engine/ui/html/StyleBorder.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextBlock.h"

#include <cstdint>
#include <string>

namespace F2::html {
namespace {

using renderer::Canvas;
using renderer::canvas::Brush;
using renderer::canvas::Pen;

constexpr F2::Color kSelectedBlockDebug{255, 0, 0, 128};
constexpr F2::Color kHoveredDebug{0, 0, 255, 80};
constexpr F2::Color kTextBlockDebug{255, 0, 0, 35};

// Text runs and their placement are whole pixels; values beyond any document's reach count as 0.
constexpr float kLargestCoordinate = 1.0e9f;

std::int32_t wholeCoordinate(float value) {
    return value > -kLargestCoordinate && value < kLargestCoordinate ? static_cast<std::int32_t>(value) : 0;
}

std::uint32_t wholeLength(float value) {
    return value > 0.0f && value < kLargestCoordinate ? static_cast<std::uint32_t>(value) : 0u;
}

renderer::canvas::RectF edgesOf(const BlockRect& rect) {
    return {rect.x(), rect.y(), rect.right(), rect.bottom()};
}

void resetPen(Canvas& canvas) {
    canvas.setPen(Pen::defaultPen(Pen::NoStroke));
}

// Made on first use and never destroyed: it holds fonts, which must not outlive the font library at exit.
TextLayout& sharedTextLayout() {
    static TextLayout* layout = new TextLayout();
    return *layout;
}

bool isBlockLevelTag(const BlockBase& block) {
    const TagBase* tag = asTag(&block);
    return tag && isBlockLevel(tag->display());
}

// A marker is kept only for an li shown as a block: one turned into an inline-block has none.
bool showsMarker(const LineItem& item) {
    return item.container && item.container->tagType() == TagType::Li &&
           item.container->display() == Display::Block;
}

const TextBlock* textBlockOf(const LineItem& item) {
    if (!item.block || item.block->type() != BlockType::TextBlock)
        return nullptr;
    return static_cast<const TextBlock*>(item.block.get());
}

// The run of glyphs at the block's rounded position, clipped to its whole-pixel size.
void drawRun(Canvas& canvas, const TextBlock& block, F2::Color color, const FontSettings& font) {
    std::string text = block.blockText();
    if (text.empty())
        return;
    canvas.setBrush(Brush::solid(color.packed()));
    TextLayout& layout = sharedTextLayout();
    layout.setFont(MVRenderer::instance()->getFont(font.fontName(), 0.0f));
    layout.setText(UString::fromUtf8(text));
    layout.setFontSize(font.size());
    layout.setPosition(wholeCoordinate(block.roundedX()), wholeCoordinate(block.roundedY()));
    layout.setHeight(wholeLength(block.rect()->height()));
    layout.setWidth(wholeLength(block.rect()->width()));
    canvas.drawTextLayout(layout);
}

void addItem(std::vector<ContentItem>& items, ContentItem item, float scale) {
    item.x /= scale;
    item.y /= scale;
    item.width /= scale;
    item.height /= scale;
    items.push_back(std::move(item));
}

ContentItem itemOf(std::int32_t kind, std::string text, std::string href, const BlockRect& rect) {
    return {kind, std::move(text), std::move(href), rect.x(), rect.y(), rect.width(), rect.height()};
}

void collectItems(const TagBase& tag, std::vector<ContentItem>& items, float scale) {
    if (tag.display() == Display::None)
        return;
    if (isBlockLevel(tag.display())) {
        ContentItem media;
        if (tag.mediaContentItem(media))
            addItem(items, std::move(media), scale);
    }
    for (const Line& line : tag.lines()) {
        for (const LineItem& item : line.floatingItems()) {
            const TextBlock* marker = textBlockOf(item);
            if (!marker || !showsMarker(item))
                continue;
            std::string text = marker->blockText();
            if (!text.empty())
                addItem(items, itemOf(ContentItem::Kind::List, std::move(text), {}, *marker->rect()), scale);
        }
        for (const LineItem& item : line.items()) {
            if (const TextBlock* block = textBlockOf(item)) {
                std::string text = block->blockText();
                if (!text.empty()) {
                    const bool link = item.container && item.container->tagType() == TagType::A;
                    addItem(items,
                            itemOf(link ? ContentItem::Kind::Link : ContentItem::Kind::Text, std::move(text),
                                   item.container ? item.container->link() : std::string(), *block->rect()),
                            scale);
                }
            }
            if (item.block && isBlockLevelTag(*item.block))
                collectItems(*asTag(item.block.get()), items, scale);
        }
    }
}

void drawTag(TagBase& tag, Canvas& canvas) {
    const StyleClass& style = *tag.style();
    const std::int32_t display = tag.display();
    if (display == Display::None)
        return;
    const bool overlays = DebugSwitches::renderOverlays();
    if (isBlockLevel(display)) {
        fillRect(canvas, style.dimensions()->borderBox(), style.background()->value());
        drawBorders(canvas, *StyleClass::makeBorder(tag.style(), 0));
        renderMedia(canvas, tag);
    }
    for (const Line& line : tag.lines()) {
        for (const auto& fragment : tag.fragments()) {
            if (fragment->lineIndex() != line.index())
                continue;
            fillRect(canvas, *fragment->rect(), fragment->background()->value());
            drawBorders(canvas, *fragment);
        }
        resetPen(canvas);
        for (const LineItem& item : line.floatingItems())
            drawMarker(canvas, item);
        for (const LineItem& item : line.items()) {
            if (!item.block)
                continue;
            BlockBase& block = *item.block;
            if (block.type() == BlockType::TextBlock || block.type() == BlockType::InlineSpace) {
                const auto selection = block.selectionRect();
                if (selection && selection->width() > 0.0f)
                    fillRect(canvas, *selection, selectionColor());
            }
            if (overlays && block.isSelected())
                fillRect(canvas, *block.rect(), kSelectedBlockDebug);
            drawLineItem(canvas, item);
            if (isBlockLevelTag(block))
                drawTag(*asTag(&block), canvas);
        }
    }
    if (overlays && tag.styleState() == 1)
        strokeRect(canvas, style.dimensions()->borderBox(), kHoveredDebug);
}

} // namespace

void renderDocument(const Layout* document, Canvas* canvas) {
    if (!canvas) {
        getLogger().error("Canvas is missed for html renderer!");
        return;
    }
    if (!document || !document->root())
        return;
    canvas->pushState();
    drawTag(*document->root(), *canvas);
    if (canvas->stateDepth() >= 2)
        canvas->popState();
}

void renderTag(const TagBase& tag, Canvas& canvas) {
    // Tags are always made mutable; a media tag's drawing updates the state of its shared content.
    drawTag(const_cast<TagBase&>(tag), canvas);
}

void fillRect(Canvas& canvas, const BlockRect& rect, F2::Color color) {
    if (color.a == 0)
        return;
    canvas.beginPath();
    canvas.setBrush(Brush::solid(color.packed()));
    canvas.drawRect(edgesOf(rect));
    canvas.endPath();
}

void strokeRect(Canvas& canvas, const BlockRect& rect, F2::Color color) {
    Brush none;
    none.kind = Brush::NoFill;
    canvas.setBrush(none);
    canvas.setPen(Pen(color.packed(), 1.0f, Pen::Dashed, Pen::ButtCap, Pen::BevelJoin));
    canvas.beginPath();
    canvas.drawRect(edgesOf(rect));
    canvas.endPath();
    resetPen(canvas);
}

void drawBorders(Canvas& canvas, const Border& border) {
    const BlockRect& box = *border.rect();
    const StyleEdge& widths = *border.widths();
    const StyleBorder& style = *border.style();
    const auto side = [&](int index, renderer::canvas::PointF from, renderer::canvas::PointF to) {
        const float width = widths.computed(index);
        const F2::Color color = *style.color(index);
        if (!(width >= 1.0f) || color.a == 0)
            return;
        std::uint32_t penStyle = Pen::Solid;
        if (style.style(index) == BorderStyle::Dashed)
            penStyle = Pen::Dashed;
        else if (style.style(index) == BorderStyle::Dotted)
            penStyle = Pen::Dotted;
        canvas.setPen(Pen(color.packed(), width, penStyle, Pen::ButtCap, Pen::BevelJoin));
        canvas.moveTo(from);
        canvas.lineTo(to);
    };
    const float top = widths.computed(StyleEdge::kTop);
    const float right = widths.computed(StyleEdge::kRight);
    const float bottom = widths.computed(StyleEdge::kBottom);
    const float left = widths.computed(StyleEdge::kLeft);
    canvas.beginPath();
    side(StyleEdge::kLeft, {box.x() + left / 2.0f, box.y()}, {box.x() + left / 2.0f, box.bottom()});
    side(StyleEdge::kRight, {box.right() - right / 2.0f, box.y()},
         {box.right() - right / 2.0f, box.bottom()});
    side(StyleEdge::kTop, {box.x() + left, box.y() + top / 2.0f},
         {box.right() - right, box.y() + top / 2.0f});
    side(StyleEdge::kBottom, {box.x() + left, box.bottom() - bottom / 2.0f},
         {box.right() - right, box.bottom() - bottom / 2.0f});
    canvas.endPath();
    resetPen(canvas);
}

void drawLineItem(Canvas& canvas, const LineItem& item) {
    const TextBlock* block = textBlockOf(item);
    if (!block || !item.container)
        return;
    const StyleClass& style = *item.container->style();
    const F2::Color color = style.color()->value();
    if (color.a == 0)
        return;
    drawRun(canvas, *block, color, *style.font());
    drawDecoration(canvas, block->roundedX(), block->roundedY(), block->rect()->width(), color,
                   *style.font());
    if (!DebugSwitches::renderOverlays())
        return;
    const bool hovered = item.container->styleState() == 1;
    if (hovered)
        fillRect(canvas, *block->rect(), kHoveredDebug);
    strokeRect(canvas, *block->rect(), hovered ? kHoveredDebug : kTextBlockDebug);
}

void drawMarker(Canvas& canvas, const LineItem& item) {
    const TextBlock* marker = textBlockOf(item);
    if (!marker || !showsMarker(item))
        return;
    const StyleClass& style = *item.container->style();
    drawRun(canvas, *marker, style.color()->value(), *style.font());
}

void drawDecoration(Canvas& canvas, float x, float y, float width, F2::Color color,
                    const FontSettings& font) {
    const std::int32_t decoration = font.decoration();
    if (decoration == TextDecoration::None || decoration == TextDecoration::Inherit)
        return;
    canvas.setPen(Pen(color.packed(), 1.0f, Pen::Solid, Pen::ButtCap, Pen::BevelJoin));
    canvas.beginPath();
    const float pixels = font.pixelSize();
    switch (decoration) {
    case TextDecoration::Underline:
        canvas.drawLine({x, y + pixels}, {x + width, y + pixels});
        break;
    case TextDecoration::Overline:
        canvas.drawLine({x, y}, {x + width, y});
        break;
    case TextDecoration::LineThrough:
        canvas.drawLine({x, y + 0.65f * pixels}, {x + width, y + 0.65f * pixels});
        break;
    default:
        getLogger().error("Unhandled rendering text decoration case!");
        break;
    }
    canvas.endPath();
    resetPen(canvas);
}

void renderMedia(Canvas& canvas, TagBase& tag) {
    tag.renderMedia(canvas);
}

void collectContentItems(const TagBase& tag, std::vector<ContentItem>& items) {
    collectItems(tag, items, MVScreen::instance()->m_scale);
}

} // namespace F2::html
