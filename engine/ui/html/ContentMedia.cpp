#include "engine/ui/html/ContentMedia.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ThreadPool.h"
#include "engine/media/IMediaPlayer.h"
#include "engine/media/MediaPlayerFactory.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/text/Timer.h"
#include "engine/ui/html/BlockRect.h"
#include "engine/ui/html/ContentMediaCache.h"
#include "engine/ui/html/SelectionColor.h"

#include <cmath>

namespace F2::html {

namespace {

constexpr std::int64_t kPollIntervalMs = 10;

renderer::canvas::RectF toRectF(const BlockRect& box) {
    return {box.x(), box.y(), box.x() + box.width(), box.y() + box.height()};
}

void setNoBrush(renderer::Canvas& canvas) {
    renderer::canvas::Brush none;
    none.kind = renderer::canvas::Brush::NoFill;
    canvas.setBrush(none);
}

} // namespace

ContentMedia::ContentMedia(std::int32_t kind, std::string source)
    : m_contentType(kind)
    , m_source(std::move(source)) {
    renderer::AtlasManager* atlases = renderer::AtlasManager::current();
    if (atlases && atlases->hasImage(m_source)) {
        m_contentType = ContentType::Image;
        m_sourceType = ContentSource::Atlas;
    }
    m_attempts = m_contentType != ContentType::Undetermined ? 2 : 0;
}

ContentMedia::~ContentMedia() {
    if (m_pollTimer)
        m_pollTimer->stop();
}

void ContentMedia::resolve() {
    if (m_state == ContentState::Initialized)
        start();
}

void ContentMedia::start() {
    std::int32_t type = m_contentType;
    if (m_attempts == 0)
        type = ContentType::Video;
    else if (m_attempts == 1)
        type = ContentType::Image;
    if (type == ContentType::Image)
        loadImage();
    else if (type == ContentType::Video)
        loadVideo();
    else
        getLogger().error("Unknown content type: {} Source: {}", type, m_source);
}

void ContentMedia::reportChange() {
    if (m_state == ContentState::Error) {
        const std::int32_t before = m_attempts++;
        if (before == 0) {
            // An undetermined kind failed as a video: try it as an image.
            start();
            return;
        }
        getLogger().error("Unable to resolve content for source: {}", m_source);
    }
    ContentMediaCache::instance().markChanged(m_source);
}

void ContentMedia::loadImage() {
    m_contentType = ContentType::Image;
    m_state = ContentState::Loading;
    if (m_sourceType != ContentSource::Atlas && m_sourceType != ContentSource::Other) {
        getLogger().error("Unhandled image source type: {}", m_sourceType);
        return;
    }
    renderer::AtlasManager* atlases = renderer::AtlasManager::current();
    const float scale = MVScreen::instance()->m_scale;
    const auto drawn = static_cast<float>(static_cast<std::int32_t>(m_drawnWidth));
    const auto width = static_cast<std::int32_t>(std::lround(scale > 0.0f ? drawn / scale : drawn));
    std::weak_ptr<ContentMedia> weak = weak_from_this();
    renderer::Sprite* sprite = nullptr;
    if (atlases) {
        sprite = atlases->requestImage(
            m_source, {},
            [weak](bool ok) {
                const std::shared_ptr<ContentMedia> self = weak.lock();
                if (!self)
                    return;
                if (ok) {
                    self->reportChange();
                    self->m_state = ContentState::Loaded;
                } else {
                    self->m_state = ContentState::Error;
                    self->reportChange();
                }
            },
            false, width, 0);
    }
    m_image = sprite;
    m_imageOwner = atlases;
    if (!sprite) {
        getLogger().error("Failed to load atlas item for content image: {}", m_source);
        m_state = ContentState::Error;
        ContentMediaCache::instance().markChanged(m_source);
    }
}

void ContentMedia::loadVideo() {
    m_contentType = ContentType::Video;
    m_state = ContentState::Loading;
    std::weak_ptr<ContentMedia> weak = weak_from_this();
    // The worker only makes the player; it is installed on the main thread, so the worker never touches the
    // content, and a player whose content went away is destroyed there too.
    auto queued = media::mediaThreadPool().submit([weak, source = m_source] {
        if (weak.expired())
            return;
        auto player = std::make_shared<std::unique_ptr<media::IMediaPlayer>>(
            media::createPlayer(source, static_cast<int>(spdlog::level::trace)));
        if (MVMessageQueueImpl* bus = AppContext::messageQueue()) {
            bus->pushTask([weak, player] {
                if (const std::shared_ptr<ContentMedia> self = weak.lock())
                    self->installPlayer(std::move(*player));
            });
        }
    });
    if (!queued.valid()) {
        m_state = ContentState::Error;
        reportChange();
    }
}

void ContentMedia::installPlayer(std::unique_ptr<media::IMediaPlayer> player) {
    m_player = std::move(player);
    if (!m_player) {
        m_state = ContentState::Error;
        reportChange();
        return;
    }
    std::weak_ptr<ContentMedia> weak = weak_from_this();
    m_player->setStatusHandler([weak](std::int32_t status) {
        MVMessageQueueImpl* bus = AppContext::messageQueue();
        if (!bus)
            return;
        bus->pushTask([weak, status] {
            if (const std::shared_ptr<ContentMedia> self = weak.lock())
                self->onPlayerStatus(status);
        });
    });
    m_pollTimer = std::make_shared<Timer>(
        [weak] {
            if (const std::shared_ptr<ContentMedia> self = weak.lock())
                self->poll();
        },
        kPollIntervalMs, true);
    m_pollTimer->start();
    m_player->setVolume(m_volume);
    // Playing makes the player decode a first frame; the poll holds it there unless playback was asked for.
    m_player->play();
}

void ContentMedia::onPlayerStatus(std::int32_t status) {
    if (m_state == ContentState::Loaded || status != media::IMediaPlayer::Failed)
        return;
    m_state = ContentState::Error;
    if (m_pollTimer)
        m_pollTimer->stop();
    m_player.reset();
    reportChange();
}

void ContentMedia::poll() {
    if (!m_player || m_state != ContentState::Loading)
        return;
    if (!m_player->hasFrame())
        m_player->draw(nullptr, renderer::canvas::RectF::empty());
    if (m_player->hasFrame()) {
        if (!m_playing) {
            m_player->seek(0);
            m_player->stop();
        }
        m_state = ContentState::Loaded;
        m_pollTimer->stop();
        reportChange();
    } else if (m_player->status() == media::IMediaPlayer::Failed) {
        m_state = ContentState::Error;
        m_pollTimer->stop();
        reportChange();
    }
}

void ContentMedia::play() {
    if (m_contentType == ContentType::Video && m_player)
        m_player->play();
    m_playing = true;
    m_started = true;
}

void ContentMedia::setVolume(float volume) {
    m_volume = volume;
    if (m_contentType == ContentType::Video && m_player)
        m_player->setVolume(volume);
}

renderer::Sprite* ContentMedia::image() const {
    return m_imageOwner == renderer::AtlasManager::current() ? m_image : nullptr;
}

std::uint32_t ContentMedia::getWidth() const {
    return size(true);
}

std::uint32_t ContentMedia::getHeight() const {
    return size(false);
}

std::uint32_t ContentMedia::size(bool width) const {
    if (m_state != ContentState::Loaded)
        return 0;
    if (m_contentType == ContentType::Image) {
        const renderer::Sprite* sprite = image();
        if (!sprite)
            return 0;
        const std::int16_t side = width ? sprite->width : sprite->height;
        return side > 0 ? static_cast<std::uint32_t>(side) : 0;
    }
    if (m_contentType == ContentType::Video)
        return m_player ? (width ? m_player->width() : m_player->height()) : 0;
    if (width)
        getLogger().error("Unhandled content type in getWidth: {} {}", m_contentType, m_source);
    else
        getLogger().error("Unhandled content type in getHeight: {} {}", m_contentType, m_source);
    return 0;
}

void ContentMedia::render(renderer::Canvas& canvas, const BlockRect& box) {
    if (m_state != ContentState::Loaded)
        return;
    if (m_contentType == ContentType::Image) {
        renderImage(canvas, box);
        return;
    }
    if (m_contentType != ContentType::Video) {
        getLogger().error("Unhandled content type in render: {} {}", m_contentType, m_source);
        return;
    }
    if (!m_player)
        return;
    canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
    m_player->draw(&canvas, toRectF(box));
    const std::int32_t status = m_player->status();
    if (m_loop && m_playing &&
        (status == media::IMediaPlayer::Stopped || status == media::IMediaPlayer::Paused)) {
        m_player->seek(0);
        m_player->play();
    }
    setNoBrush(canvas);
}

void ContentMedia::renderImage(renderer::Canvas& canvas, const BlockRect& box) {
    if (std::fabs(box.width() - m_drawnWidth) < 1.0f && std::fabs(box.height() - m_drawnHeight) < 1.0f) {
        canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
        if (m_sourceType != ContentSource::Atlas && m_sourceType != ContentSource::Other) {
            getLogger().error("Unhandled content source type {} for rendering! Source: {}", m_sourceType,
                              m_source);
        } else if (const renderer::Sprite* sprite = image()) {
            canvas.drawSprite(*sprite, toRectF(box));
            if (m_highlighted) {
                canvas.setBrush(renderer::canvas::Brush::solid(selectionColor().packed()));
                canvas.fillRect(toRectF(box));
            }
        }
        setNoBrush(canvas);
        return;
    }
    // A new size: the image is requested at it and drawn from the next frame on.
    m_drawnWidth = box.width();
    m_drawnHeight = box.height();
    loadImage();
}

} // namespace F2::html
