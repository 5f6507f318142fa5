#include "engine/ui/html/BlockDump.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/BlockBase.h"
#include "engine/ui/html/ContentMedia.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/Line.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TagMedia.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"

#include <fmt/format.h>

namespace F2::html {
namespace {

constexpr const char* kLevel = "  ";

// "name=value;" per entry, in the map's order, blank-separated.
std::string entriesText(const PropertyMap& entries) {
    std::string text;
    for (const auto& [name, value] : entries) {
        if (!text.empty())
            text += ' ';
        text += fmt::format("{}={};", name, value);
    }
    return text;
}

void dumpTag(const Parser::Tag* tag, const std::string& prefix) {
    if (!tag) {
        getLogger().error("{}Tag is nullptr!", prefix);
        return;
    }
    getLogger().error("{}ID: {}; TAG: [{}] STYLE: [{}] ATTRIBUTES: [{}] BODY: [{}]", prefix, tag->type,
                      tag->name, entriesText(tag->styles), entriesText(tag->attributes), tag->text);
    for (const auto& child : tag->children)
        dumpTag(child.get(), prefix + kLevel);
}

// Top, right, bottom, left.
std::string edgeText(const StyleEdge& edge) {
    return fmt::format("{}:{}:{}:{}", edge.computed(StyleEdge::kTop), edge.computed(StyleEdge::kRight),
                       edge.computed(StyleEdge::kBottom), edge.computed(StyleEdge::kLeft));
}

std::string rectText(const BlockRect& rect) {
    return fmt::format("{}:{}:{}:{}", rect.x(), rect.y(), rect.width(), rect.height());
}

const char* slotZeroState(const TagMedia& media) {
    const auto found = media.contents().find(TagMedia::kSourceSlot);
    return found != media.contents().end() && found->second ? contentStateName(found->second->state())
                                                            : "null";
}

void dumpItems(const std::vector<LineItem>& items, const Line& line, const std::string& prefix,
               bool floating) {
    for (const LineItem& item : items) {
        std::string label = floating ? "FLOATING " : "";
        label += std::to_string(line.index());
        if (item.container)
            label += fmt::format(" CONTAINER: {}", item.container->type());
        if (item.kind == LineItem::Kind::Break)
            label += " BREAK";
        dumpBlock(item.block.get(), fmt::format("{}{}>L[{}]{}", prefix, kLevel, label, kLevel));
    }
}

} // namespace

void dumpTags(const Parser::Tag* tag) {
    dumpTag(tag, kLevel);
}

void dumpBlocks(const BlockBase* block) {
    dumpBlock(block, kLevel);
}

void dumpBlock(const BlockBase* block, const std::string& prefix) {
    if (!block) {
        getLogger().error("{}Block is nullptr!", prefix);
        return;
    }
    auto& log = getLogger();
    const std::int32_t type = block->type();
    const std::string rect = rectText(*block->rect());
    const float lineHeight = block->lineHeight();
    switch (type) {
    case BlockType::Base:
        log.error("{}TYPE: {}; RECT: {}; LINEH: {}", prefix, type, rect, lineHeight);
        return;
    case BlockType::Word:
        log.error("{}TYPE: {} WORD: [{}] RECT: {}; LINEH: {}", prefix, type,
                  static_cast<const Word*>(block)->text(), rect, lineHeight);
        return;
    case BlockType::TextBlock:
        log.error("{}TYPE: {} TEXT: [{}] RECT: {}; LINEH: {}", prefix, type,
                  static_cast<const TextBlock*>(block)->blockText(), rect, lineHeight);
        return;
    case BlockType::InlineSpace:
        log.error("{}TYPE: {} RECT: {}; LINEH: {}", prefix, type, rect, lineHeight);
        return;
    case BlockType::TagBase: {
        const auto& tag = static_cast<const TagBase&>(*block);
        const Dimensions& box = *tag.style()->dimensions();
        log.error("{}TYPE: {} TAG: {} ID: [{}] CLASS: [{}] CONTENT: {} PADDING: {} BORDER: {} MARGIN: {} "
                  "DISPLAY: {} LINEH: {}",
                  prefix, type, tag.tagType(), tag.id(), tag.className(), rectText(*box.content()),
                  edgeText(*box.padding()), edgeText(*box.borderWidths()), edgeText(*box.margin()),
                  tag.display(), lineHeight);
        dumpLines(&tag, prefix);
        return;
    }
    case BlockType::TagText: {
        const auto& tag = static_cast<const TagBase&>(*block);
        log.error("{}TYPE: {} TAG: {} RECT: {}; LINEH: {}", prefix, type, tag.tagType(), rect, lineHeight);
        dumpLines(&tag, prefix);
        return;
    }
    case BlockType::TagMedia: {
        const auto& media = static_cast<const TagMedia&>(*block);
        log.error(
            "{}TYPE: {} TAG: {} ID: [{}] CLASS: [{}] SOURCE: [{}] ALT: [{}] CONTENT_STATUS: [{}] RECT: {}; "
            "LINEH: {}",
            prefix, type, media.tagType(), media.id(), media.className(), media.source(), media.alt(),
            slotZeroState(media), rect, lineHeight);
        dumpLines(&media, prefix);
        return;
    }
    default:
        log.error("{}Unhandled block: {}", prefix, type);
        return;
    }
}

void dumpLines(const TagBase* tag, const std::string& prefix) {
    if (!tag) {
        getLogger().error("{}Block (lines) is nullptr!", prefix);
        return;
    }
    for (const Line& line : tag->lines())
        dumpLine(&line, prefix);
}

void dumpLine(const Line* line, const std::string& prefix) {
    if (!line) {
        getLogger().error("{}Line is nullptr!", prefix);
        return;
    }
    getLogger().error("{}LINE: {} > RECT: {}", prefix, line->index(), rectText(*line));
    dumpItems(line->items(), *line, prefix, false);
    dumpItems(line->floatingItems(), *line, prefix, true);
}

} // namespace F2::html
