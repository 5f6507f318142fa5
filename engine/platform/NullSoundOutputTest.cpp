#include "engine/platform/NullSoundOutput.h"

#include "engine/platform/SoundOutputs.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace F2::platform {
namespace {

using namespace std::chrono_literals;

class NullSoundOutputTest : public ::testing::Test {
protected:
    // 1000 frames per second of 4 bytes: 4 bytes per millisecond.
    NullSoundOutputTest()
        : m_output(SoundFormat{2, 1000, 16}, [this] { return m_now; }) {
        m_output.setBufferDone([this](std::uint64_t id, std::size_t bytes) {
            m_done.push_back({id, bytes});
        });
    }

    void submit(std::uint64_t id, std::size_t bytes) {
        std::vector<std::uint8_t> data(bytes);
        ASSERT_TRUE(m_output.submit(id, data.data(), data.size()));
    }

    std::chrono::nanoseconds m_now{5s};
    NullSoundOutput m_output;
    std::vector<std::pair<std::uint64_t, std::size_t>> m_done;
};

TEST_F(NullSoundOutputTest, BuffersComeBackInOrderOnceTheirPlayTimeHasPassed) {
    submit(1, 40); // 10 ms
    submit(2, 80); // 20 ms
    submit(3, 40); // 10 ms
    EXPECT_EQ(m_output.queuedBytes(), 160u);

    m_now += 9ms;
    EXPECT_EQ(m_output.playedBytes(), 36u);
    EXPECT_TRUE(m_done.empty());

    m_now += 1ms;
    m_output.poll();
    EXPECT_EQ(m_done, (decltype(m_done){{1, 40}}));

    m_now += 25ms; // into the third buffer
    EXPECT_EQ(m_output.playedBytes(), 140u);
    EXPECT_EQ(m_done.size(), 2u);
    EXPECT_EQ(m_output.queuedBytes(), 20u);

    m_now += 1s; // long past the end: the position stops at what was queued
    EXPECT_EQ(m_output.playedBytes(), 160u);
    EXPECT_EQ(m_done, (decltype(m_done){{1, 40}, {2, 80}, {3, 40}}));
    EXPECT_EQ(m_output.queuedBytes(), 0u);
}

TEST_F(NullSoundOutputTest, TimeWhilePausedOrStarvedPlaysNothing) {
    submit(1, 40);
    m_now += 5ms;
    m_output.setPaused(true);
    EXPECT_TRUE(m_output.isPaused());
    m_now += 1s;
    EXPECT_EQ(m_output.playedBytes(), 20u);
    m_output.setPaused(false);
    m_now += 5ms;
    EXPECT_EQ(m_output.playedBytes(), 40u);

    // Starved for a second: the next buffer starts when it arrives, not a second in the past.
    m_now += 1s;
    submit(2, 40);
    EXPECT_EQ(m_output.playedBytes(), 40u);
    m_now += 5ms;
    EXPECT_EQ(m_output.playedBytes(), 60u);
}

TEST_F(NullSoundOutputTest, PositionAdvancesInWholeFramesWithoutLosingTime) {
    NullSoundOutput output(SoundFormat{2, 44100, 16}, [this] { return m_now; });
    std::vector<std::uint8_t> data(44100 * 4 * 2);
    ASSERT_TRUE(output.submit(7, data.data(), data.size()));
    // 1000 steps of a millisecond each hold 44.1 frames: the fractions add up to whole frames.
    for (int i = 0; i < 1000; ++i) {
        m_now += 1ms;
        EXPECT_EQ(output.playedBytes() % 4, 0u);
    }
    EXPECT_EQ(output.playedBytes(), 44100u * 4);
}

TEST_F(NullSoundOutputTest, ResetHandsBackEveryQueuedBufferAndStartsTheCountAgain) {
    submit(1, 40);
    submit(2, 40);
    m_now += 15ms;
    EXPECT_EQ(m_output.playedBytes(), 60u);
    m_output.reset();
    EXPECT_EQ(m_done, (decltype(m_done){{1, 40}, {2, 40}}));
    EXPECT_EQ(m_output.playedBytes(), 0u);
    EXPECT_EQ(m_output.queuedBytes(), 0u);

    m_now += 1s;
    submit(3, 8);
    m_now += 1ms;
    EXPECT_EQ(m_output.playedBytes(), 4u);
}

TEST(SoundOutputsTest, UnplayableFormatsAreRefusedAndAMissingDeviceFallsBackToSilence) {
    const SoundFormat unplayable[] = {
        {0, 44100, 16}, {3, 44100, 16}, {2, 44100, 24}, {2, 0, 16}, {1, 1000000, 8}};
    for (const SoundFormat& format : unplayable)
        EXPECT_EQ(openSoundOutput(format), nullptr);

    // A driver name that does not exist stands for a machine without sound.
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string old = saved ? saved : "";
    ::setenv("SDL_AUDIODRIVER", "zr-no-such-driver", 1);
    auto output = openSoundOutput({2, 48000, 16});
    if (saved)
        ::setenv("SDL_AUDIODRIVER", old.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->isAudible());
    std::vector<std::uint8_t> data(192);
    EXPECT_TRUE(output->submit(1, data.data(), data.size()));
}

} // namespace
} // namespace F2::platform
