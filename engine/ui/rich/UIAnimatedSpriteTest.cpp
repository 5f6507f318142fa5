#include "engine/ui/rich/UIAnimatedSprite.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/rich/testing/RichFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace F2 {
namespace {

using Status = UIAnimatedSprite::Status;

// Sprites drawn on the device from the test atlas, whose four frames have four colours; the descriptions
// are entries of the test pack.
class AnimatedSpriteTest : public test::RichFixture {
protected:
    test::PackEntries extraEntries() override {
        return {
            {"ani_rich/ani_rich.json",
             test::bytesOf(R"({"playing":"false", "loop":"false", "reverse":"false", "fps":4,
                               "textures":["rich/1", "rich/2", "rich/3", "rich/4"]})")},
            {"ani_rich/looping.json",
             test::bytesOf(R"({"playing":true, "loop":1, "fps":"8", "textures":["rich/4", "rich/1"]})")},
            {"ani_rich/empty.json", {}},
            {"ani_rich/broken.json", test::bytesOf(R"({"playing":true,)")},
        };
    }
    UIAnimatedSprite* sprite(const std::string& attributes) {
        auto* made =
            build<UIAnimatedSprite>("animatedsprite(s) x=100; y=100; w=40; h=40; " + attributes + " {}");
        if (made)
            made->setListener(
                [this](double progress, Status status) { calls.emplace_back(progress, status); });
        return made;
    }
    // The colour in the middle of the sprite after `ms` more on the clock.
    renderer::canvastest::Rgba shown(std::int64_t ms) {
        env.advance(ms - 16);
        return at(drawn(), 120, 120);
    }

    std::vector<std::pair<double, Status>> calls;
};

TEST_F(AnimatedSpriteTest, ADescriptionFromThePackPlaysOncePassOnTheClockAndStopsOnItsLastFrame) {
    UIAnimatedSprite* s = sprite("json=ani_rich/ani_rich.json;");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAttribute("json"), "ani_rich/ani_rich.json");
    EXPECT_EQ(s->getAttribute("textures"), "rich/1 rich/2 rich/3 rich/4");
    EXPECT_EQ(s->getAttribute("fps"), "4");
    EXPECT_EQ(s->getAttribute("playing"), "false");
    EXPECT_PRED2(near, shown(16), test::kAtlasColours[0]) << "stopped at the start: the first frame";

    s->play();
    EXPECT_EQ(calls.back(), std::make_pair(0.0, Status::Playing));
    EXPECT_PRED2(near, shown(500), test::kAtlasColours[2]) << "half a second of one: frame 2 of 4";
    EXPECT_DOUBLE_EQ(s->progress(), 0.5);
    EXPECT_EQ(calls.back(), std::make_pair(0.5, Status::Playing)) << "progress on every drawn frame";
    s->setReverse(true);
    EXPECT_PRED2(near, shown(125), test::kAtlasColours[1]) << "reversed at 0.625: (1 - 0.625) x 4 = 1.5";

    calls.clear();
    s->setReverse(false);
    EXPECT_PRED2(near, shown(2000), test::kAtlasColours[3]) << "the end: the last frame stays";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(1.0, Status::Stopped));
    EXPECT_EQ(s->currentFrame(), 3);
    EXPECT_PRED2(near, shown(500), test::kAtlasColours[3]);
    EXPECT_EQ(calls.size(), 1u) << "a stopped sprite reports nothing";

    s->play();
    shown(16);
    EXPECT_FALSE(s->isPlaying()) << "played to its end, a sprite ends at once until rewound";
    s->play();
    s->rewind();
    EXPECT_EQ(calls.back(), std::make_pair(0.0, Status::Restarted));
    EXPECT_PRED2(near, shown(250), test::kAtlasColours[1]);
}

TEST_F(AnimatedSpriteTest, ALoopingSpriteReportsEachWrapAsARestart) {
    UIAnimatedSprite* s = sprite("json=ani_rich/looping.json;");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying()) << "a JSON true";
    EXPECT_TRUE(s->loops()) << "the number 1 read as text";
    EXPECT_EQ(s->fps(), 8.0) << "a string read as a number";
    calls.clear();
    EXPECT_PRED2(near, shown(16), test::kAtlasColours[3]);
    EXPECT_PRED2(near, shown(125), test::kAtlasColours[0]);
    // 0.141 + 0.125 = 0.266 of a 0.25 s pass: wrapped once.
    EXPECT_PRED2(near, shown(125), test::kAtlasColours[3]);
    EXPECT_EQ(calls.back().second, Status::Restarted);
    EXPECT_NEAR(calls.back().first, 0.064, 1e-9);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AnimatedSpriteTest, DescriptionsThatCannotBeReadChangeNothing) {
    UIAnimatedSprite* s = sprite("json=ani_rich/ani_rich.json; fps=-5;");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAttribute("fps"), "0");
    test::LogCapture log;
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"ani_rich/missing.json", "File not exists: ani_rich/missing.json"},
        {"ani_rich/empty.json", "Unable to load resource: ani_rich/empty.json"},
        {"ani_rich/broken.json", "Unable to parse json for UIAnimatedSprite s"},
    };
    for (const Case& c : cases) {
        s->setAttribute("json", c.path);
        EXPECT_EQ(log.errors().back(), c.logged);
        EXPECT_EQ(s->getAttribute("textures"), "rich/1 rich/2 rich/3 rich/4") << c.path;
        EXPECT_FALSE(s->isPlaying()) << c.path;
    }
    EXPECT_EQ(s->getAttribute("json"), "ani_rich/broken.json") << "read, though it did not parse";

    // A frame whose name the atlas does not know draws nothing; the timing stays.
    s->setAttribute("textures", "rich/2  nothing\trich/3");
    s->setAttribute("fps", "3");
    s->play();
    EXPECT_PRED2(near, shown(16), test::kAtlasColours[1]);
    EXPECT_PRED2(near, shown(333), 0xFF000000u);
    EXPECT_PRED2(near, shown(333), test::kAtlasColours[2]);

    // Without a frame rate, a loop restarts on every drawn frame and a pass without one stops at once.
    s->setAttribute("fps", "0");
    s->setAttribute("loop", "true");
    calls.clear();
    shown(16);
    shown(16);
    EXPECT_EQ(calls,
              (std::vector<std::pair<double, Status>>{{0.0, Status::Restarted}, {0.0, Status::Restarted}}));
    s->setAttribute("loop", "false");
    calls.clear();
    shown(16);
    EXPECT_EQ(calls, (std::vector<std::pair<double, Status>>{{0.0, Status::Stopped}}));
}

} // namespace
} // namespace F2
