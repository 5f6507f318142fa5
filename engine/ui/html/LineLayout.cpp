#include "engine/ui/html/LineLayout.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/Border.h"
#include "engine/ui/html/Color.h"
#include "engine/ui/html/Cursor.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/InlineSpace.h"
#include "engine/ui/html/LineSettings.h"
#include "engine/ui/html/ListSettings.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/TextAlign.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/Word.h"
#include "engine/ui/html/WordSettings.h"
#include "engine/ui/html/WordsEngine.h"

#include <algorithm>
#include <unordered_map>

namespace F2::html {

namespace {

std::shared_ptr<TagBase> sharedTag(TagBase& tag) {
    return std::static_pointer_cast<TagBase>(tag.shared_from_this());
}

// A plain element tag (not a text run or media) of a type other than those given.
bool isPlainTagExcept(const TagBase& tag, std::int32_t first, std::int32_t second) {
    return tag.type() == BlockType::TagBase && tag.tagType() != first && tag.tagType() != second;
}

// What one pass remembers of the holders whose lines it builds: the last line a br went on, so that whether
// a holder's last line ends with a br needs no walk over a long line. A line with a br is never removed,
// and lines only grow at the end, so the last br's line is the last line exactly when that line has one.
class PassState {
public:
    void startLines(const TagBase& holder) { m_brLines[&holder] = -1; }
    void placedBr(const TagBase& holder, std::int32_t line) { m_brLines[&holder] = line; }
    // Lines this pass did not build are asked themselves.
    bool endsWithBr(const TagBase& holder, const Line& line) const {
        const auto found = m_brLines.find(&holder);
        return found == m_brLines.end() ? line.endsWithBr() : found->second == line.index();
    }

private:
    std::unordered_map<const TagBase*, std::int32_t> m_brLines;
};

// --- Style step.

void resolveStyle(TagBase& tag, const TagBase& parent, PassState& pass) {
    StyleClass& style = *tag.style();
    const StyleClass& from = *parent.style();
    style.setDisplayValue(resolveDisplay(tag.tagType(), style.display()));
    tag.clearLines();
    pass.startLines(tag);

    FontSettings& font = *style.font();
    font.resolveSize(from.font()->size());
    font.resolveWeight(from.font()->weight());
    font.resolveDecoration(from.font()->decoration());
    style.line()->resolve(from.line()->height(), font.lineHeight());
    const float height = lineHeightOf(tag);

    Dimensions& box = *style.dimensions();
    const Dimensions& parentBox = *from.dimensions();
    box.content()->resolve(*parentBox.content(), height);
    if (tag.tagType() == TagType::Text || tag.tagType() == TagType::Br) {
        box.margin()->clearComputed();
        box.padding()->clearComputed();
        box.borderWidths()->clearComputed();
    } else {
        box.margin()->resolve(*parentBox.margin(), *parentBox.content(), height);
        box.padding()->resolve(*parentBox.padding(), *parentBox.content(), height);
        box.borderWidths()->resolve(*parentBox.borderWidths(), *parentBox.content(), height);
    }

    style.background()->resolve(from.background()->value());
    style.color()->resolve(from.color()->value());
    style.textAlign()->resolve(from.textAlign()->value());
    style.verticalAlign()->resolve(from.verticalAlign()->value());
    style.wordSettings()->resolve(from.wordSettings()->value());
    style.list()->resolve(from.list()->value(), parent.tagType());
    style.cursor()->resolve(from.cursor()->value());

    tag.setLineHeight(height);
    tag.setOwnLineHeight(height);

    // Parents are styled before children, so the innermost hovered tag's cursor is the one left shown.
    if (tag.styleState() == 1) {
        for (const BlockBase* block = &tag; block; block = block->parentBlock()) {
            const TagBase* shown = asTag(block);
            if (shown && shown->style()->cursor()->value() != CursorKind::Auto) {
                shown->style()->cursor()->apply();
                break;
            }
        }
    }
}

// --- Position step.

// Markers are as wide as the tag's offsets on their side and as high as its line.
void sizeMarker(InlineSpace& marker) {
    const TagBase& tag = *marker.tag();
    const Dimensions& box = *tag.style()->dimensions();
    float width = 0.0f;
    if (marker.kind() == InlineSpace::Kind::Begin)
        width = box.leftOffsets();
    else if (marker.kind() == InlineSpace::Kind::End)
        width = box.rightOffsets();
    else
        getLogger().error("Unhandled position case!");
    marker.rect()->setWidth(width);
    marker.rect()->setHeight(tag.lineHeight());
}

// Nothing but whitespace text and markers: what is left between blocks, which leaves no blank line.
bool holdsOnlyBlankText(const Line& line) {
    if (line.isEmpty())
        return true;
    return std::all_of(line.items().begin(), line.items().end(), [](const LineItem& item) {
        const BlockBase& block = *item.block;
        if (block.type() == BlockType::InlineSpace)
            return true;
        return block.type() == BlockType::TextBlock &&
               static_cast<const TextBlock&>(block).word()->isWhitespace();
    });
}

// Content waiting before a block-level tag starts a line of its own when its opening markers do not fit,
// and joins the line.
void beforeBlock(TagBase& holder) {
    const Line* line = holder.lastLine();
    if (!line || (holder.pendingInlineWidth() > line->remaining() && !line->isEmpty()))
        holder.newLine();
    holder.beginInlineBlocks();
}

// A block's own finishing in its holder's line: its height, then the line grows to it.
void finishInLine(TagBase& tag, TagBase& holder) {
    tag.finishTag();
    tag.setLineHeight(tag.style()->dimensions()->marginBox().bottom() - tag.lineTop());
    Line* line = holder.lastLine();
    if (!line) {
        getLogger().error("No line for block assert!");
        return;
    }
    line->finish();
}

// The larger of two adjacent vertical margins wins; equal margins keep the sibling's.
void collapseMargins(TagBase& tag, TagBase& holder, BlockBase* previous) {
    TagBase* sibling = asTag(previous);
    if (!sibling || sibling->display() != Display::Block || tag.display() != Display::Block)
        return;
    StyleEdge& margin = *tag.style()->dimensions()->margin();
    StyleEdge& siblingMargin = *sibling->style()->dimensions()->margin();
    const float siblingBottom = siblingMargin.computed(StyleEdge::kBottom);
    if (margin.computed(StyleEdge::kTop) > siblingBottom) {
        Line& line = *holder.lastLine();
        line.setY(line.y() - siblingBottom);
        siblingMargin.setComputed(StyleEdge::kBottom, 0.0f);
        finishInLine(*sibling, holder);
    } else {
        margin.setComputed(StyleEdge::kTop, 0.0f);
    }
}

void placeBr(TagBase& br, TagBase& holder, PassState& pass) {
    Line* line = holder.lastLine();
    if (!line || line->hasBreak())
        line = &holder.newLine();
    StyleRect& content = *br.style()->dimensions()->content();
    content.setX(line->right());
    content.setY(line->y());
    content.setWidth(0.0f);
    content.setHeight(0.0f);
    br.rect()->copyFrom(content);
    br.setLineTop(line->y());
    br.setLineHeight(0.0f);
    line->addItem({sharedTag(br), &br, LineItem::Kind::Break});
    pass.placedBr(holder, line->index());
}

bool placeBlock(TagBase& tag, TagBase& holder, BlockBase* previous) {
    beforeBlock(holder);
    holder.lastLine()->markBreak();
    if (!holder.lastLine()->isEmpty())
        holder.newLine();
    collapseMargins(tag, holder, previous);
    Line& line = *holder.lastLine();
    Dimensions& box = *tag.style()->dimensions();
    StyleRect& content = *box.content();
    const StyleRect& holderContent = *holder.style()->dimensions()->content();
    content.setX(holderContent.x() + box.leftOffsets());
    content.setY(line.y() + box.topOffsets());
    if (!content.hasExplicitWidth())
        content.setRight(holderContent.right() - box.rightOffsets());
    tag.rect()->copyFrom(box.marginBox());
    tag.setLineTop(line.y());
    if (tag.type() == BlockType::TagMedia)
        tag.finishTag();
    line.addItem({sharedTag(tag), &tag, LineItem::Kind::Break});
    return true;
}

bool placeInline(TagBase& tag, TagBase& holder, const PassState& pass) {
    Line* line = holder.lastLine();
    if (!line || pass.endsWithBr(holder, *line))
        line = &holder.newLine();
    Dimensions& box = *tag.style()->dimensions();
    StyleRect& content = *box.content();
    content.setX(line->right() + box.leftOffsets());
    content.setY(line->y());
    tag.rect()->copyFrom(box.horizontalMarginBox());
    tag.setLineTop(line->y());
    if (isPlainTagExcept(tag, TagType::Br, TagType::Img)) {
        const std::shared_ptr<TagBase> self = sharedTag(tag);
        auto begin = std::make_shared<InlineSpace>(self, InlineSpace::Kind::Begin);
        auto end = std::make_shared<InlineSpace>(self, InlineSpace::Kind::End);
        sizeMarker(*begin);
        sizeMarker(*end);
        holder.addPendingInline(std::move(begin), std::move(end));
    }
    return inlineContainer(tag) != nullptr;
}

bool placeInlineBlock(TagBase& tag, TagBase& holder, const PassState& pass) {
    beforeBlock(holder);
    Line* line = holder.lastLine();
    if (pass.endsWithBr(holder, *line))
        line = &holder.newLine();
    Dimensions& box = *tag.style()->dimensions();
    StyleRect& content = *box.content();
    const bool explicitWidth = content.hasExplicitWidth();
    if (!line->isEmpty() && !explicitWidth)
        line = &holder.newLine();
    const auto placeOn = [&](const Line& on) {
        content.setX(on.right() + box.leftOffsets());
        content.setY(on.y() + box.topOffsets());
        if (!explicitWidth)
            content.setRight(on.limit() - box.rightOffsets());
        tag.rect()->copyFrom(box.horizontalMarginBox());
    };
    placeOn(*line);
    if (holder.pendingInlineWidth() + tag.rect()->width() > line->remaining() && !line->isEmpty()) {
        line = &holder.newLine();
        placeOn(*line);
    }
    holder.beginInlineBlocks();
    line = holder.lastLine();
    tag.setLineTop(line->y());
    line->addItem({sharedTag(tag), &tag, LineItem::Kind::Normal});
    return true;
}

bool positionBlock(BlockBase& block, BlockBase* previous, PassState& pass) {
    TagBase* tag = asTag(&block);
    if (tag && tag->type() == BlockType::TagBase && tag->tagType() == TagType::Br) {
        if (TagBase* holder = lineHolder(block)) {
            placeBr(*tag, *holder, pass);
            return true;
        }
    }
    if (!tag) {
        getLogger().error("Wrong block type: {} must be TAG!", block.type());
        return false;
    }
    const std::int32_t display = tag->display();
    TagBase* holder = lineHolder(block);
    if (display == Display::Block && holder) {
        if (const Line* last = holder->lastLine(); last && holdsOnlyBlankText(*last))
            holder->removeLastLine();
    }
    tag->prepare();
    switch (display) {
    case Display::Block:
        return holder && placeBlock(*tag, *holder, previous);
    case Display::Inline:
        return holder && placeInline(*tag, *holder, pass);
    case Display::InlineBlock:
        return holder && placeInlineBlock(*tag, *holder, pass);
    case Display::None:
        return true;
    default:
        getLogger().error("Unhandled display block position case {}", display);
        return false;
    }
}

// --- Finish step.

bool finishBlock(TagBase& tag) {
    TagBase* holder = lineHolder(tag);
    if (!holder)
        return false;
    if (!holder->lastLine()) {
        getLogger().error("Line must exists!");
        return false;
    }
    tag.finishTag();
    holder->beginInlineBlocks();
    const std::int32_t display = tag.display();
    switch (display) {
    case Display::Block:
        if (tag.tagType() == TagType::Li)
            placeListMarker(tag);
        finishInLine(tag, *holder);
        return true;
    case Display::Inline:
        if (isPlainTagExcept(tag, TagType::Br, TagType::Img))
            holder->endInlineBlocks();
        return true;
    case Display::InlineBlock:
        holder->lastLine()->finish();
        return true;
    case Display::None:
        return true;
    default:
        getLogger().error("Unhandled display block finish case {}", display);
        return false;
    }
}

// --- Alignment and box pieces.

void alignLines(TagBase& tag) {
    if (tag.hasNoLines())
        return;
    // The last line of a container is never justified.
    tag.lines().back().markBreak();
    const std::int32_t alignment = tag.style()->textAlign()->value();
    void (Line::*align)() = nullptr;
    switch (alignment) {
    case TextAlignment::Left:
        align = &Line::alignLeft;
        break;
    case TextAlignment::Right:
        align = &Line::alignRight;
        break;
    case TextAlignment::Center:
        align = &Line::alignCenter;
        break;
    case TextAlignment::Justify:
        align = &Line::justify;
        break;
    default:
        getLogger().error("Unhandled text alignment case!");
        break;
    }
    if (align) {
        for (Line& line : tag.lines())
            (line.*align)();
    }
    tag.fitInlineContainers();
}

// The inline markers of one line by their tag: the first of any kind, and the end markers.
struct LineMarkers {
    explicit LineMarkers(const Line& line) {
        for (const LineItem& item : line.items()) {
            if (item.block->type() != BlockType::InlineSpace)
                continue;
            const auto* marker = static_cast<const InlineSpace*>(item.block.get());
            any.emplace(marker->tag(), marker);
            if (marker->kind() == InlineSpace::Kind::End)
                ends.emplace(marker->tag(), marker);
        }
    }
    static const InlineSpace* find(const std::unordered_map<const TagBase*, const InlineSpace*>& markers,
                                   const TagBase* tag) {
        const auto found = markers.find(tag);
        return found == markers.end() ? nullptr : found->second;
    }

    std::unordered_map<const TagBase*, const InlineSpace*> any;
    std::unordered_map<const TagBase*, const InlineSpace*> ends;
};

bool startsWithBlock(const Line& line) {
    if (line.items().empty())
        return false;
    const TagBase* first = asTag(line.items().front().block.get());
    return first && first->display() == Display::Block;
}

// One line's piece of an inline tag's background and border: as high as the tag's font line around the
// text's top, from its begin marker (or the line's content) to its end marker (or the line's content).
std::shared_ptr<Border> makePiece(const TagBase& tag, const Line& line, Border::Piece piece,
                                  const InlineSpace* begin, const InlineSpace* end) {
    const StyleClass& style = *tag.style();
    const Dimensions& box = *style.dimensions();
    const float fontHeight = style.font()->lineHeight();
    float top = line.y() + line.height() / 2.0f - fontHeight / 2.0f;
    if (style.verticalAlign()->value() == VerticalAlignment::Top)
        top = line.y();
    else if (style.verticalAlign()->value() == VerticalAlignment::Bottom)
        top = line.y() + line.height() - fontHeight;
    const bool opens = piece == Border::Piece::First || piece == Border::Piece::Whole;
    const bool closes = piece == Border::Piece::Last || piece == Border::Piece::Whole;
    const float left =
        opens && begin ? begin->rect()->x() + box.margin()->computed(StyleEdge::kLeft) : line.contentLeft();
    const float right = closes && end ? end->rect()->right() - box.margin()->computed(StyleEdge::kRight)
                                      : line.contentRight();
    const BlockRect rect(left, top - box.topPaddingBorder(), right - left,
                         fontHeight + box.verticalPaddingBorder());
    return std::make_shared<Border>(rect, *box.borderWidths(), tag.style(), line.index(), piece);
}

void buildFragments(TagBase& holder) {
    holder.clearFragments();
    std::vector<const InlineSpace*> open;
    for (const Line& line : holder.lines()) {
        const LineMarkers markers(line);
        for (auto it = open.begin(); it != open.end();) {
            const TagBase* tag = (*it)->tag();
            if (const InlineSpace* end = LineMarkers::find(markers.any, tag)) {
                holder.addFragment(makePiece(*tag, line, Border::Piece::Last, nullptr, end));
                it = open.erase(it);
                continue;
            }
            if (!startsWithBlock(line))
                holder.addFragment(makePiece(*tag, line, Border::Piece::Middle, nullptr, nullptr));
            ++it;
        }
        for (const LineItem& item : line.items()) {
            if (item.block->type() != BlockType::InlineSpace)
                continue;
            const auto* begin = static_cast<const InlineSpace*>(item.block.get());
            const TagBase* tag = begin->tag();
            if (begin->kind() != InlineSpace::Kind::Begin || !tag)
                continue;
            if (const InlineSpace* end = LineMarkers::find(markers.ends, tag)) {
                holder.addFragment(makePiece(*tag, line, Border::Piece::Whole, begin, end));
            } else {
                holder.addFragment(makePiece(*tag, line, Border::Piece::First, begin, nullptr));
                open.push_back(begin);
            }
        }
    }
}

void layoutBlockAfter(BlockBase& block, BlockBase* previous, PassState& pass);

// Each child knows the nearest earlier sibling that is not blank without walking its siblings again.
void layoutChildren(BlockBase& block, PassState& pass) {
    BlockBase* previous = nullptr;
    // By index: the children are the document's and stay, but a reference would not survive a change.
    for (std::size_t i = 0; i < block.children().size(); ++i) {
        BlockBase& child = *block.children()[i];
        layoutBlockAfter(child, previous, pass);
        if (!child.isBlank())
            previous = &child;
    }
}

void layoutRoot(TagBase& root, PassState& pass) {
    root.clearLines();
    pass.startLines(root);
    root.setOwnLineHeight(lineHeightOf(root));
    layoutChildren(root, pass);
    root.finishTag();
    alignLines(root);
    buildFragments(root);
}

void layoutBlockAfter(BlockBase& block, BlockBase* previous, PassState& pass) {
    TagBase* tag = asTag(&block);
    if (displayOf(block) == Display::None) {
        block.rect()->copyFrom(BlockRect());
        return;
    }
    const BlockBase* parent = block.parentBlock();
    if (!parent) {
        if (tag)
            layoutRoot(*tag, pass);
        return;
    }
    if (const TagBase* parentTag = asTag(parent); tag && parentTag)
        resolveStyle(*tag, *parentTag, pass);
    if (!positionBlock(block, previous, pass)) {
        getLogger().error("Block position failed!");
        return;
    }
    if (block.type() == BlockType::TagText)
        placeWords(static_cast<TagText&>(block));
    layoutChildren(block, pass);
    if (!tag || !finishBlock(*tag)) {
        getLogger().error("Block finish failed!");
        return;
    }
    alignLines(*tag);
    buildFragments(*tag);
}

} // namespace

TagBase* lineHolder(const BlockBase& block) {
    for (BlockBase* ancestor = block.parentBlock(); ancestor; ancestor = ancestor->parentBlock()) {
        const std::int32_t display = displayOf(*ancestor);
        if (display == Display::Inline || display == Display::None)
            continue;
        const std::int32_t type = ancestor->type();
        if (BlockType::isLineHolder(type))
            return static_cast<TagBase*>(ancestor);
        if (type == BlockType::TagText)
            continue;
        if (type >= BlockType::Word && type <= BlockType::InlineSpace)
            getLogger().error("Bad parent type {}!", type);
        else
            getLogger().error("Unhandled block type {} for current line!", type);
        return nullptr;
    }
    return nullptr;
}

TagBase* inlineContainer(BlockBase& block) {
    switch (block.type()) {
    case BlockType::TagBase:
    case BlockType::TagMedia:
        return static_cast<TagBase*>(&block);
    case BlockType::TagText:
        return asTag(block.parentBlock());
    case BlockType::Word:
    case BlockType::TextBlock:
        getLogger().error("Bad inline parent at inlineBlock!");
        return nullptr;
    default:
        getLogger().error("Unhandled inline block type!");
        return nullptr;
    }
}

float lineHeightOf(const TagBase& tag) {
    const LineSettings& line = *tag.style()->line();
    if (line.unit() == LineHeightUnit::Inherit) {
        if (const BlockBase* parent = tag.parentBlock())
            return parent->ownLineHeight();
    }
    return line.height();
}

void layoutBlock(BlockBase& block) {
    PassState pass;
    layoutBlockAfter(block, block.previousNonBlankSibling().get(), pass);
}

} // namespace F2::html
