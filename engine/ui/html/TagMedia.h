#pragma once

#include "engine/ui/html/TagBase.h"

#include <memory>
#include <string>
#include <unordered_map>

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
    bool m_autoplay = false;
    bool m_muted = false;
    bool m_preload = false;
    bool m_loop = false;
    std::string m_source;
    std::string m_alt;
    std::unordered_map<std::int32_t, std::shared_ptr<ContentMedia>> m_contents;
    std::shared_ptr<Placeholder> m_placeholder;
};

} // namespace F2::html
