#pragma once

#include "engine/ui/html/TagBase.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace F2::html {

class ContentMedia;
class Placeholder;

// An "img" or "video" (type 6): up to two pieces of content, slot 0 from "src" and slot 1 from "poster",
// the playback options, and the placeholder it shows while content is missing. Not selectable unless the
// document makes media selectable.
class TagMedia final : public TagBase {
public:
    static constexpr std::int32_t kSourceSlot = 0;
    static constexpr std::int32_t kPosterSlot = 1;

    explicit TagMedia(std::int32_t tagType);
    ~TagMedia() override;

    // The content of a slot from a source text: joined with the base link unless it holds an address,
    // refused (and the alternative text shown) unless it names an atlas item or an http(s) address.
    void setSource(std::int32_t slot, const std::string& text);
    // The content that decides the tag's size, and the one that is drawn (a video's poster until playback
    // was asked for); null when there is none.
    ContentMedia* currentContent() const;
    ContentMedia* drawnContent() const;
    // Hands loop, volume, autoplay and preload to every content.
    void refresh();
    // No content, or every content failed.
    bool allContentFailed() const;
    // Animates the placeholder; it fades once the drawn content loaded or failed.
    void updatePlaceholder(float seconds);
    // Whether a content of the tag has one of these sources (the first match of an image, or of a poster,
    // is resolved and played).
    bool showsChangedSource(const std::unordered_set<std::string>& changed);
    // Where content and placeholder are drawn: the content box, with a video's content fitted and centred.
    BlockRect contentBox() const;

    void setLineHeight(float height) override;
    std::string selectedText() const override;
    bool isBlank() const override;
    void prepare() override;
    void finishTag() override;
    void setMediaAttribute(std::string_view name, std::string_view value) override;
    void renderMedia(renderer::Canvas& canvas) override;
    bool mediaContentItem(ContentItem& item) const override;

    bool autoplay() const { return m_autoplay; }
    bool muted() const { return m_muted; }
    bool preload() const { return m_preload; }
    bool loop() const { return m_loop; }
    // The source text given last, by "src" or "poster", before it was joined with the base link.
    const std::string& source() const { return m_source; }
    const std::string& alt() const { return m_alt; }
    const std::unordered_map<std::int32_t, std::shared_ptr<ContentMedia>>& contents() const {
        return m_contents;
    }
    const std::shared_ptr<Placeholder>& placeholder() const { return m_placeholder; }

private:
    // Fills the alternative text in once the tag has its child for it.
    void applyAlt();
    // Sizes the tag from its current content; false when it has none to show.
    bool finishFromContent();

    bool m_autoplay = false;
    bool m_muted = false;
    bool m_preload = false;
    bool m_loop = false;
    std::string m_source;
    std::string m_alt;
    bool m_altPending = false;
    std::unordered_map<std::int32_t, std::shared_ptr<ContentMedia>> m_contents;
    std::shared_ptr<Placeholder> m_placeholder;
};

} // namespace F2::html
