#include "engine/media/MediaPlayerFactory.h"

#include "engine/base/ThreadPool.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/media/testing/FakeMediaPlayer.h"

#include <gtest/gtest.h>

namespace F2::media {
namespace {

TEST(MediaPlayerFactoryTest, WithoutAFactoryOrAnOpenableSourceThereIsNoPlayerAndALogLineAtTheGivenLevel) {
    test::LogCapture log;
    EXPECT_EQ(createPlayer("https://media.example.com/a.webm", spdlog::level::err), nullptr);
    EXPECT_TRUE(log.hasError("Failed to create stream from 'https://media.example.com/a.webm'"));

    testing::FakePlayerFactory players(64, 32);
    players.open("https://media.example.com/b.webm");
    EXPECT_EQ(createPlayer("https://media.example.com/c.webm", spdlog::level::warn), nullptr);
    EXPECT_TRUE(log.hasWarning("Failed to create stream from 'https://media.example.com/c.webm'"));

    // Made on the media workers, as the HTML engine makes them.
    std::unique_ptr<IMediaPlayer> player =
        mediaThreadPool().submit([] { return createPlayer("https://media.example.com/b.webm", 0); }).get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(players.requests(), 2);
    EXPECT_EQ(player->width(), 64u);
    EXPECT_EQ(player->height(), 32u);
    EXPECT_EQ(players.made(),
              (std::vector<testing::FakeMediaPlayer*>{static_cast<testing::FakeMediaPlayer*>(player.get())}));
}

TEST(MediaPlayerFactoryTest, TheFakeReportsBufferingThenPlayingAndDecodesItsFirstFrameOnRequest) {
    testing::FakeMediaPlayer player(16, 9, 0xFF00FF00u);
    std::vector<std::int32_t> statuses;
    player.setStatusHandler([&](std::int32_t status) { statuses.push_back(status); });
    EXPECT_FALSE(player.hasFrame());
    player.play();
    player.draw(nullptr, renderer::canvas::RectF::empty());
    EXPECT_TRUE(player.hasFrame());
    player.stop();
    EXPECT_EQ(statuses, (std::vector<std::int32_t>{IMediaPlayer::Buffering, IMediaPlayer::Playing,
                                                   IMediaPlayer::Stopped}));
    EXPECT_EQ(player.framesDrawn, 0);
}

} // namespace
} // namespace F2::media
