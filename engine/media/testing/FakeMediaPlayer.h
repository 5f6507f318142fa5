#pragma once

#include "engine/media/IMediaPlayer.h"
#include "engine/media/MediaPlayerFactory.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace F2::media::testing {

// A video of a fixed size whose first frame is one solid colour: it decodes that frame when asked to draw
// without a canvas, reports buffering then playing when played, and lets the test change its status.
class FakeMediaPlayer : public IMediaPlayer {
public:
    FakeMediaPlayer(std::uint32_t width, std::uint32_t height, std::uint32_t color)
        : m_width(width)
        , m_height(height)
        , m_color(color) {}

    std::int32_t status() const override { return m_status; }
    void play() override {
        ++plays;
        report(Buffering);
        report(Playing);
    }
    void stop() override { report(Stopped); }
    void seek(std::int64_t position) override { seeks.push_back(position); }
    void setVolume(float value) override { volume = value; }
    void setStatusHandler(StatusHandler handler) override { m_handler = std::move(handler); }
    std::uint32_t width() const override { return m_width; }
    std::uint32_t height() const override { return m_height; }
    bool hasFrame() const override { return m_hasFrame; }
    void draw(renderer::Canvas* canvas, const renderer::canvas::RectF& rect) override {
        m_hasFrame = m_hasFrame || decodes;
        if (!canvas || !m_hasFrame || rect.isEmpty())
            return;
        ++framesDrawn;
        lastOpacity = canvas->state().opacity;
        canvas->setBrush(renderer::canvas::Brush::solid(m_color));
        canvas->fillRect(rect);
    }

    // As the player's own thread would.
    void report(std::int32_t status) {
        m_status = status;
        if (m_handler)
            m_handler(status);
    }

    bool decodes = true;
    int plays = 0;
    int framesDrawn = 0;
    float lastOpacity = 0.0f;
    float volume = -1.0f;
    std::vector<std::int64_t> seeks;

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_color;
    std::int32_t m_status = Stopped;
    bool m_hasFrame = false;
    StatusHandler m_handler;
};

// Installs a factory of fake players for the test's lifetime: sources it is told to open get a player of the
// given size and colour, others none. It keeps a pointer to every player it made (owned by their users).
class FakePlayerFactory {
public:
    FakePlayerFactory(std::uint32_t width = 320, std::uint32_t height = 180,
                      std::uint32_t color = 0xFF0000FFu)
        : m_state(std::make_shared<State>()) {
        m_state->width = width;
        m_state->height = height;
        m_state->color = color;
        setPlayerFactory([state = m_state](const std::string& source) -> std::unique_ptr<IMediaPlayer> {
            std::lock_guard lock(state->mutex);
            ++state->requests;
            bool known = false;
            for (const std::string& openable : state->sources)
                known = known || openable == source;
            if (!known)
                return nullptr;
            auto player = std::make_unique<FakeMediaPlayer>(state->width, state->height, state->color);
            player->decodes = state->decodes;
            state->made.push_back(player.get());
            return player;
        });
    }
    ~FakePlayerFactory() { setPlayerFactory(nullptr); }
    FakePlayerFactory(const FakePlayerFactory&) = delete;
    FakePlayerFactory& operator=(const FakePlayerFactory&) = delete;

    void open(const std::string& source) {
        std::lock_guard lock(m_state->mutex);
        m_state->sources.push_back(source);
    }
    // Players made from now on never decode a frame.
    void stopDecoding() {
        std::lock_guard lock(m_state->mutex);
        m_state->decodes = false;
    }
    int requests() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->requests;
    }
    std::vector<FakeMediaPlayer*> made() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->made;
    }

private:
    struct State {
        std::mutex mutex;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t color = 0;
        std::vector<std::string> sources;
        std::vector<FakeMediaPlayer*> made;
        int requests = 0;
        bool decodes = true;
    };
    std::shared_ptr<State> m_state;
};

} // namespace F2::media::testing
