#include "engine/platform/testing/RecordingWindow.h"

#include <gtest/gtest.h>

namespace F2::platform {
namespace {

TEST(RecordingWindowTest, InjectedEventsComeOutInOrderStampedWithTheWindow) {
    RecordingWindow window;
    PlatformEvent key;
    key.kind = PlatformEventKind::KeyDown;
    key.key = Key::Z;
    key.modifiers = ModControl;
    window.pushEvent(key);
    PlatformEvent text;
    text.kind = PlatformEventKind::TextInput;
    text.text = "\xE2\x82\xAC";
    text.timeNs = 42;
    window.pushEvent(text);
    window.resizeForTesting({800, 600});
    window.requestClose();

    std::vector<PlatformEvent> events;
    PlatformEvent event;
    while (window.pollEvent(event))
        events.push_back(event);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, PlatformEventKind::KeyDown);
    EXPECT_EQ(events[0].key, Key::Z);
    EXPECT_GT(events[0].timeNs, 0);
    EXPECT_EQ(events[1].text, "\xE2\x82\xAC");
    EXPECT_EQ(events[1].timeNs, 42);
    EXPECT_EQ(events[2].kind, PlatformEventKind::Resize);
    EXPECT_EQ(events[2].width, 800);
    EXPECT_EQ(events[3].kind, PlatformEventKind::CloseRequest);
    for (const PlatformEvent& e : events)
        EXPECT_EQ(e.windowId, window.windowId());
    EXPECT_EQ(window.size(), (WindowSize{800, 600}));
    EXPECT_FALSE(window.waitEvent(event, 100));
}

TEST(RecordingWindowTest, CallsAreRecordedAndStateFollows) {
    RecordingWindow window({1000, 700});
    window.setDpiScaleForTesting(1.5f);
    EXPECT_EQ(window.drawableSize(), (WindowSize{1500, 1050}));

    window.setTitle("Zurered");
    window.show();
    EXPECT_TRUE(window.setFullScreen(true));
    EXPECT_TRUE(window.isFullScreen());
    window.setFullScreenFailsForTesting(true);
    EXPECT_FALSE(window.setFullScreen(false));
    EXPECT_TRUE(window.isFullScreen());
    window.setTextInputRect({1, 2, 3, 4});
    window.setGeometry({10, 20, 640, 480});

    EXPECT_EQ(window.calls(),
              (std::vector<std::string>{"setTitle Zurered", "show", "setFullScreen 1", "setFullScreen 0",
                                        "setTextInputRect 1,2,3,4", "setGeometry 10,20,640,480"}));
    EXPECT_EQ(window.geometry(), (WindowRect{10, 20, 640, 480}));
    EXPECT_EQ(window.size(), (WindowSize{1000, 700})); // full screen keeps its size
}

} // namespace
} // namespace F2::platform
