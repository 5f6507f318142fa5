#include "engine/ui/html/TagMedia.h"

#include "engine/base/Logger.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/html/ContentItem.h"
#include "engine/ui/html/ContentMedia.h"
#include "engine/ui/html/ContentMediaCache.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/Links.h"
#include "engine/ui/html/MediaSource.h"
#include "engine/ui/html/Placeholder.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/VerticalAlign.h"

namespace F2::html {

namespace {

bool isLoaded(const ContentMedia* content) {
    return content && content->state() == ContentState::Loaded;
}

bool isFailed(const ContentMedia* content) {
    return content && content->state() == ContentState::Error;
}

// Every descendant tag gets back the display it had before it was hidden as fallback content.
void restoreHiddenDisplays(const BlockBase& block) {
    for (const auto& child : block.children()) {
        if (TagBase* tag = asTag(child.get())) {
            for (int state = 0; state < tag->styleCount(); ++state)
                tag->styleAt(state)->popDisplay();
        }
        restoreHiddenDisplays(*child);
    }
}

bool hasChildTag(const BlockBase& block) {
    for (const auto& child : block.children()) {
        if (asTag(child.get()))
            return true;
    }
    return false;
}

} // namespace

TagMedia::TagMedia(std::int32_t tagType)
    : TagBase(tagType, BlockType::TagMedia)
    , m_placeholder(std::make_shared<Placeholder>()) {
    m_selectable = false;
}

TagMedia::~TagMedia() = default;

void TagMedia::setSource(std::int32_t slot, const std::string& text) {
    m_source = text;
    const bool address =
        text.find("http://") != std::string::npos || text.find("https://") != std::string::npos;
    const std::string key = address ? text : joinLink(m_typeString, text);
    if (!isAllowedMediaSource(key)) {
        // The tag shows its alternative text instead.
        m_contents.erase(slot);
        refresh();
        return;
    }
    std::int32_t kind = ContentType::Image;
    if (m_tagType == TagType::Video)
        kind = slot == kSourceSlot ? ContentType::Video : ContentType::Undetermined;
    std::shared_ptr<ContentMedia> content = ContentMediaCache::instance().acquire(key, kind);
    // Judged before resolving: an atlas image completes within resolve, and still fades in.
    if (!isLoaded(content.get()) && !isFailed(content.get()))
        m_placeholder->show(1.0f);
    if (m_tagType == TagType::Img || slot == kPosterSlot)
        content->resolve();
    m_contents[slot] = std::move(content);
    refresh();
}

ContentMedia* TagMedia::currentContent() const {
    const auto slot = [this](std::int32_t index) -> ContentMedia* {
        const auto found = m_contents.find(index);
        return found == m_contents.end() ? nullptr : found->second.get();
    };
    if (m_tagType == TagType::Img)
        return slot(kSourceSlot);
    if (m_tagType == TagType::Video) {
        ContentMedia* source = slot(kSourceSlot);
        ContentMedia* poster = slot(kPosterSlot);
        if (isLoaded(source))
            return source;
        if (isLoaded(poster))
            return poster;
        return source;
    }
    getLogger().error("Unhandled current content for tag: {}", m_tagType);
    return nullptr;
}

ContentMedia* TagMedia::drawnContent() const {
    if (m_tagType != TagType::Video)
        return currentContent();
    const auto slot = [this](std::int32_t index) -> ContentMedia* {
        const auto found = m_contents.find(index);
        return found == m_contents.end() ? nullptr : found->second.get();
    };
    ContentMedia* source = slot(kSourceSlot);
    ContentMedia* poster = slot(kPosterSlot);
    if (isLoaded(source) && source->started())
        return source;
    if (isLoaded(poster))
        return poster;
    return source;
}

void TagMedia::refresh() {
    for (const auto& [slot, content] : m_contents) {
        content->setLoop(m_loop);
        content->setVolume(m_muted ? 0.0f : 1.0f);
        if (m_autoplay) {
            content->resolve();
            content->play();
        }
        if (m_preload && m_tagType == TagType::Video)
            content->resolve();
    }
}

bool TagMedia::allContentFailed() const {
    for (const auto& [slot, content] : m_contents) {
        if (!isFailed(content.get()))
            return false;
    }
    return true;
}

void TagMedia::updatePlaceholder(float seconds) {
    const ContentMedia* drawn = drawnContent();
    m_placeholder->update(seconds, isLoaded(drawn) || isFailed(drawn));
}

bool TagMedia::showsChangedSource(const std::unordered_set<std::string>& changed) {
    for (const auto& [slot, content] : m_contents) {
        if (!changed.contains(content->source()))
            continue;
        if (m_tagType == TagType::Img || slot == kPosterSlot) {
            content->resolve();
            content->play();
        }
        return true;
    }
    return false;
}

BlockRect TagMedia::contentBox() const {
    const BlockRect box = *style()->dimensions()->content();
    const ContentMedia* drawn = m_tagType == TagType::Video ? drawnContent() : nullptr;
    if (!drawn)
        return box;
    const auto width = static_cast<float>(drawn->getWidth());
    const auto height = static_cast<float>(drawn->getHeight());
    float scale = 1.0f;
    if (width > 0.0f && height > 0.0f && box.width() > 0.0f && box.height() > 0.0f)
        scale = width / height > box.width() / box.height() ? box.width() / width : box.height() / height;
    const float fittedWidth = width * scale;
    const float fittedHeight = height * scale;
    return {box.x() + (box.width() - fittedWidth) / 2.0f, box.y() + (box.height() - fittedHeight) / 2.0f,
            fittedWidth, fittedHeight};
}

void TagMedia::setLineHeight(float height) {
    if (allContentFailed()) {
        TagBase::setLineHeight(height);
        return;
    }
    Dimensions& box = *style()->dimensions();
    const float boxHeight = box.outerHeight();
    std::int32_t alignment = VerticalAlignment::Bottom;
    if (const TagBase* parentTag = asTag(parentBlock()))
        alignment = parentTag->style()->verticalAlign()->value();
    float top = m_lineTop + height / 2.0f - boxHeight / 2.0f;
    if (alignment == VerticalAlignment::Top)
        top = m_lineTop;
    else if (alignment == VerticalAlignment::Bottom)
        top = m_lineTop + height - boxHeight;
    box.content()->setY(top + box.topOffsets());
    const BlockRect placed = box.marginBox();
    m_rect->setY(placed.y());
    m_rect->setHeight(placed.height());
    m_lineHeight = height;
}

std::string TagMedia::selectedText() const {
    bool anyLoaded = false;
    for (const auto& [slot, content] : m_contents)
        anyLoaded = anyLoaded || isLoaded(content.get());
    if (!anyLoaded)
        return TagBase::selectedText();
    if (!m_selected)
        return {};
    return (display() == Display::Block ? "\n" : " ") + m_source;
}

bool TagMedia::isBlank() const {
    return m_contents.empty() && BlockBase::isBlank();
}

void TagMedia::prepare() {
    m_rect->setWidth(0.0f);
    m_rect->setHeight(0.0f);
    const ContentMedia* current = currentContent();
    if ((current && !isFailed(current)) || !hasChildTag(*this))
        return;
    applyAlt();
    StyleRect& content = *style()->dimensions()->content();
    if (!content.hasExplicitWidth()) {
        if (const TagBase* parentTag = asTag(parentBlock()))
            content.setRight(parentTag->style()->dimensions()->content()->right());
    }
    // The fallback content is laid out from scratch.
    m_lines.clear();
    m_pendingBegins.clear();
    m_pendingEnds.clear();
    restoreHiddenDisplays(*this);
}

bool TagMedia::finishFromContent() {
    if (allContentFailed())
        return false;
    ContentMedia* current = currentContent();
    if (!current || isFailed(current))
        return false;
    if (isLoaded(current)) {
        StyleRect& content = *style()->dimensions()->content();
        const auto width = static_cast<float>(current->getWidth());
        const auto height = static_cast<float>(current->getHeight());
        if (!content.hasExplicitWidth())
            content.setWidth(width);
        if (!content.hasExplicitHeight())
            content.setHeight(height);
        if (content.hasExplicitWidth() && !content.hasExplicitHeight() && width > 0.0f)
            content.setHeight(height * content.width() / width);
        else if (content.hasExplicitHeight() && !content.hasExplicitWidth() && height > 0.0f)
            content.setWidth(width * content.height() / height);
    }
    return true;
}

void TagMedia::finishTag() {
    if (!finishFromContent()) {
        TagBase::finishTag();
        return;
    }
    // As a plain tag finishes: the line it sits in grows to its height, and its rectangle is its margin box.
    const Dimensions& box = *style()->dimensions();
    setLineHeight(box.outerHeight());
    if (box.content()->width() == 0.0f || box.content()->height() == 0.0f) {
        m_rect->setWidth(0.0f);
        m_rect->setHeight(0.0f);
    } else {
        m_rect->copyFrom(box.marginBox());
    }
}

void TagMedia::applyAlt() {
    if (!m_altPending || m_children.empty())
        return;
    if (m_children.front()->type() == BlockType::TagText)
        // A text without a translation shows as it is written.
        static_cast<TagText&>(*m_children.front())
            .setText(MVLocalization::instance().hasKey(m_alt) ? MVLocalization::instance().translate(m_alt)
                                                              : m_alt);
    m_altPending = false;
}

void TagMedia::setMediaAttribute(std::string_view name, std::string_view value) {
    if (name == "alt") {
        m_alt = std::string(value);
        // The builder may add the child for the alternative text after the attributes.
        m_altPending = true;
        if (hasChildTag(*this))
            applyAlt();
        return;
    }
    if (name == "src" || name == "poster") {
        setSource(name == "src" ? kSourceSlot : kPosterSlot, std::string(value));
        return;
    }
    if (name == "autoplay")
        m_autoplay = true;
    else if (name == "loop")
        m_loop = true;
    else if (name == "muted")
        m_muted = true;
    else if (name == "preload") {
        if (value == "auto" || value == "none")
            m_preload = value == "auto";
    } else if (name != "controls") {
        return;
    }
    refresh();
}

void TagMedia::renderMedia(renderer::Canvas& canvas) {
    const BlockRect box = contentBox();
    m_placeholder->draw(&canvas, box);
    ContentMedia* drawn = drawnContent();
    if (!isLoaded(drawn))
        return;
    canvas.state().opacity = m_placeholder->contentOpacity();
    drawn->setHighlighted(m_selected);
    drawn->render(canvas, box);
    drawn->setHighlighted(false);
    canvas.state().opacity = 1.0f;
}

bool TagMedia::mediaContentItem(ContentItem& item) const {
    const ContentMedia* current = currentContent();
    if (!current)
        return false;
    item.kind = m_tagType == TagType::Video ? ContentItem::Kind::Video : ContentItem::Kind::Image;
    item.text = m_alt;
    item.href = current->source();
    const BlockRect box = contentBox();
    item.x = box.x();
    item.y = box.y();
    item.width = box.width();
    item.height = box.height();
    return true;
}

} // namespace F2::html
