#include "engine/ui/html/ContentMedia.h"

#include "engine/ui/html/ContentMediaCache.h"
#include "engine/ui/html/testing/MediaFixture.h"

#include <gtest/gtest.h>
#include <thread>

namespace F2::html {
namespace {

using media::IMediaPlayer;
using media::testing::FakeMediaPlayer;

class ContentMediaTest : public testing::MediaFixture {
protected:
    ContentMediaCache& cache() { return ContentMediaCache::instance(); }
};

TEST_F(ContentMediaTest, AnAtlasItemIsAnImageWhateverKindIsAskedAndOtherKindsCountTheirAttempts) {
    struct Case {
        std::int32_t kind;
        std::string source;
        std::int32_t type;
        std::int32_t sourceType;
        std::int32_t attempts;
    };
    for (const Case& c :
         {Case{ContentType::Video, "wide", ContentType::Image, ContentSource::Atlas, 2},
          Case{ContentType::Undetermined, "icon", ContentType::Image, ContentSource::Atlas, 2},
          Case{ContentType::Undetermined, "https://h/a", ContentType::Undetermined, ContentSource::Other, 0},
          Case{ContentType::Video, "https://h/a.webm", ContentType::Video, ContentSource::Other, 2},
          Case{ContentType::Image, "https://h/a.png", ContentType::Image, ContentSource::Other, 2}}) {
        SCOPED_TRACE(c.source);
        const ContentMedia content(c.kind, c.source);
        EXPECT_EQ(content.contentType(), c.type);
        EXPECT_EQ(content.sourceType(), c.sourceType);
        EXPECT_EQ(content.attempts(), c.attempts);
        EXPECT_EQ(content.state(), ContentState::Initialized);
        EXPECT_EQ(content.getWidth(), 0u);
    }
}

TEST_F(ContentMediaTest, TheCacheSharesOneContentPerSourceAndPurgesWhatOnlyItHolds) {
    const auto video = cache().acquire("https://h/a.webm", ContentType::Video);
    EXPECT_EQ(cache().acquire("https://h/a.webm", ContentType::Image), video);
    EXPECT_EQ(video->contentType(), ContentType::Video);
    cache().acquire("https://h/b.webm", ContentType::Video);
    EXPECT_EQ(cache().size(), 2u);
    cache().purge();
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(cache().acquire("https://h/a.webm", ContentType::Video), video);

    cache().markChanged("x");
    cache().markChanged("x");
    EXPECT_EQ(cache().changed().size(), 1u);
    cache().clearChanged();
    EXPECT_TRUE(cache().changed().empty());
}

TEST_F(ContentMediaTest, AnUnknownTypeIsLoggedAndWithoutAnAtlasManagerAnImageFails) {
    ContentMedia unknown(7, "x");
    unknown.resolve();
    EXPECT_TRUE(errorLogged("Unknown content type: 7 Source: x"));
    EXPECT_EQ(unknown.state(), ContentState::Initialized);

    renderer::AtlasManager::clearCurrent(m_atlases.get());
    const auto image = cache().acquire("https://h/a.png", ContentType::Image);
    image->resolve();
    renderer::AtlasManager::setCurrent(m_atlases.get());
    EXPECT_EQ(image->state(), ContentState::Error);
    EXPECT_TRUE(errorLogged("Failed to load atlas item for content image: https://h/a.png"));
    EXPECT_TRUE(cache().changed().contains("https://h/a.png"));
}

TEST_F(ContentMediaTest, AVideoThatCannotBeOpenedFailsAndIsReported) {
    const auto video = cache().acquire("https://h/none.webm", ContentType::Video);
    video->resolve();
    EXPECT_EQ(video->state(), ContentState::Loading);
    ASSERT_TRUE(runUntil([&] { return video->state() == ContentState::Error; }));
    EXPECT_EQ(video->player(), nullptr);
    EXPECT_TRUE(errorLogged("Unable to resolve content for source: https://h/none.webm"));
    EXPECT_TRUE(cache().changed().contains("https://h/none.webm"));
    // Resolving again does nothing once it left the initial state.
    video->resolve();
    EXPECT_EQ(m_players.requests(), 1);
}

TEST_F(ContentMediaTest, APlayerReportingFailureFromItsThreadIsDroppedOnTheMainThread) {
    const std::string source = "https://h/broken.webm";
    m_players.open(source);
    m_players.stopDecoding();
    const auto video = cache().acquire(source, ContentType::Video);
    video->setVolume(0.25f);
    video->resolve();
    ASSERT_TRUE(runUntil([&] { return video->player() != nullptr; }));
    auto* player = static_cast<FakeMediaPlayer*>(video->player());
    EXPECT_EQ(player->volume, 0.25f);
    EXPECT_EQ(player->status(), IMediaPlayer::Playing);
    // Polled for a frame that never comes.
    runFrames(20);
    EXPECT_EQ(video->state(), ContentState::Loading);

    std::thread([player] { player->report(IMediaPlayer::Failed); }).join();
    ASSERT_TRUE(runUntil([&] { return video->state() == ContentState::Error; }));
    EXPECT_EQ(video->player(), nullptr);
    EXPECT_TRUE(cache().changed().contains(source));
}

TEST_F(ContentMediaTest, AContentDroppedWhileItsPlayerIsMadeIsLeftAlone) {
    const std::string source = "https://h/gone.webm";
    m_players.open(source);
    auto video = cache().acquire(source, ContentType::Video);
    video->resolve();
    video.reset();
    cache().purge();
    EXPECT_EQ(cache().size(), 0u);
    // The player, if one was made, reaches the main thread and goes away there.
    runFrames(20);
    EXPECT_LE(m_players.requests(), 1);
}

TEST_F(ContentMediaTest, AHighlightedImageIsCoveredWithTheSelectionColour) {
    const auto image = cache().acquire("wide", ContentType::Image);
    image->resolve();
    makeCanvas(400, 400);
    const BlockRect box(10.0f, 10.0f, 200.0f, 50.0f);
    const auto commands = [&] { return renderer::canvastest::listed(*canvas).size(); };
    image->render(*canvas, box);
    const std::size_t first = commands();
    image->render(*canvas, box);
    const std::size_t plain = commands() - first;
    image->setHighlighted(true);
    image->render(*canvas, box);
    EXPECT_EQ(plain, 1u);
    EXPECT_EQ(commands() - first - plain, 2u);
    EXPECT_EQ(first, 0u);
}

} // namespace
} // namespace F2::html
