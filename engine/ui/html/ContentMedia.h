#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {
class Timer;
}
namespace F2::media {
class IMediaPlayer;
}
namespace F2::renderer {
class AtlasManager;
class Canvas;
struct Sprite;
} // namespace F2::renderer

namespace F2::html {

class BlockRect;

struct ContentState {
    enum : std::int32_t { Initialized = 0, Loading = 1, Loaded = 2, Error = 3 };
};
struct ContentType {
    enum : std::int32_t { Undetermined = 0, Image = 1, Video = 2 };
};
struct ContentSource {
    enum : std::int32_t { Atlas = 0, Other = 1 };
};

// "initialized", "loading", "loaded", "error"; "null" for any other number.
inline const char* contentStateName(std::int32_t state) {
    static constexpr const char* names[] = {"initialized", "loading", "loaded", "error"};
    return state >= ContentState::Initialized && state <= ContentState::Error ? names[state] : "null";
}

// One image or video of the HTML content, shared by every media tag of every document that names the same
// source (through the content cache). It loads asynchronously, then reports the change so that the
// documents showing it are laid out again. UI thread, except where a video's player is made and reports.
class ContentMedia : public std::enable_shared_from_this<ContentMedia> {
public:
    // `kind` is a ContentType; an atlas item of exactly that name is an image whatever the kind.
    ContentMedia(std::int32_t kind, std::string source);
    ~ContentMedia();
    ContentMedia(const ContentMedia&) = delete;
    ContentMedia& operator=(const ContentMedia&) = delete;

    // Starts loading when still Initialized: as its kind, or as a video and then as an image when the kind is
    // undetermined.
    void resolve();
    void play();
    void setLoop(bool loop) { m_loop = loop; }
    void setVolume(float volume);
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    // Pixels; 0 unless loaded.
    std::uint32_t getWidth() const;
    std::uint32_t getHeight() const;
    // Draws the loaded content into the box (an image is requested again, and not drawn this frame, when
    // the box changed size by a pixel or more).
    void render(renderer::Canvas& canvas, const BlockRect& box);

    std::int32_t state() const { return m_state; }
    std::int32_t contentType() const { return m_contentType; }
    std::int32_t sourceType() const { return m_sourceType; }
    std::int32_t attempts() const { return m_attempts; }
    bool playing() const { return m_playing; }
    bool started() const { return m_started; }
    bool loop() const { return m_loop; }
    float volume() const { return m_volume; }
    bool highlighted() const { return m_highlighted; }
    const std::string& source() const { return m_source; }
    media::IMediaPlayer* player() const { return m_player.get(); }
    // Null once the atlas manager that gave the sprite is gone (the renderer was made again).
    renderer::Sprite* image() const;
    float drawnWidth() const { return m_drawnWidth; }
    float drawnHeight() const { return m_drawnHeight; }

private:
    void start();
    void loadImage();
    void loadVideo();
    void reportChange();
    void installPlayer(std::unique_ptr<media::IMediaPlayer> player);
    void onPlayerStatus(std::int32_t status);
    void poll();
    std::uint32_t size(bool width) const;
    void renderImage(renderer::Canvas& canvas, const BlockRect& box);

    bool m_playing = false;
    bool m_loop = false;
    bool m_started = false;
    float m_volume = 0.0f;
    std::int32_t m_contentType = ContentType::Undetermined;
    std::int32_t m_attempts = 0;
    std::int32_t m_state = ContentState::Initialized;
    std::int32_t m_sourceType = ContentSource::Other;
    std::shared_ptr<Timer> m_pollTimer;
    std::unique_ptr<media::IMediaPlayer> m_player;
    // Owned by the atlas manager that gave it.
    renderer::Sprite* m_image = nullptr;
    const renderer::AtlasManager* m_imageOwner = nullptr;
    std::string m_source;
    float m_drawnWidth = 0.0f;
    float m_drawnHeight = 0.0f;
    bool m_highlighted = false;
};

} // namespace F2::html
