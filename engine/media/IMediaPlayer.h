#pragma once

#include "engine/renderer/canvas/RectF.h"

#include <cstdint>
#include <functional>

namespace F2::renderer {
class Canvas;
}

namespace F2::media {

// A player of one audio or video stream. Made on a worker thread by the player factory, then used on the
// main thread; the status handler may be called from the player's own threads.
class IMediaPlayer {
public:
    enum Status : std::int32_t { Stopped = 0, Buffering = 1, Playing = 2, Paused = 3, Failed = 4 };
    using StatusHandler = std::function<void(std::int32_t status)>;

    virtual ~IMediaPlayer() = default;

    virtual std::int32_t status() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // 0 is the start of the stream.
    virtual void seek(std::int64_t position) = 0;
    // 0 muted to 1 full.
    virtual void setVolume(float volume) = 0;
    virtual void setStatusHandler(StatusHandler handler) = 0;
    // The video's size in pixels; 0 before the stream told it.
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    virtual bool hasFrame() const = 0;
    // Draws the current frame into the rectangle. Without a canvas (and an empty rectangle) it only prepares
    // a frame.
    virtual void draw(renderer::Canvas* canvas, const renderer::canvas::RectF& rect) = 0;
};

} // namespace F2::media
