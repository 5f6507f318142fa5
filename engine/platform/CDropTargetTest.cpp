#include "engine/platform/CDropTarget.h"

#include "engine/platform/PlatformEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Installs handlers that log "drag on", "drag off" and "drop <path>", and an uploader that logs
// "upload <url> <path>"; removes them afterwards.
class CDropTargetTest : public ::testing::Test {
protected:
    void install(const std::string& extensions, bool wantsUpload = false, bool fillsProgress = true) {
        setDropHandlers(
            extensions, "https://files.example/api/v1/file",
            [this](bool on) { log.push_back(on ? "drag on" : "drag off"); },
            [this, wantsUpload, fillsProgress](const std::string& path, UploadDone& done,
                                               UploadProgress& progress) {
                log.push_back("drop " + path);
                done = [](std::int32_t, std::string) {};
                if (fillsProgress)
                    progress = [](std::uint64_t, std::uint64_t) {};
                return wantsUpload;
            });
        setFileUploader([this](const std::string& url, const std::string& path, UploadDone, UploadProgress) {
            log.push_back("upload " + url + " " + path);
        });
    }
    void TearDown() override {
        clearDropHandlers();
        setFileUploader(nullptr);
    }
    void send(PlatformEventKind kind, const std::string& text = {}) {
        PlatformEvent event;
        event.kind = kind;
        event.text = text;
        target.handleEvent(event);
    }

    CDropTarget target;
    std::vector<std::string> log;
};

TEST_F(CDropTargetTest, EveryFileOfADropReachesTheHandlerInOrderThenTheDragEnds) {
    install("");
    send(PlatformEventKind::DropBegin);
    send(PlatformEventKind::FileDrop, "/tmp/a.txt");
    send(PlatformEventKind::FileDrop, "/tmp/b c.png");
    send(PlatformEventKind::FileDrop, "/tmp/\xC3\xA9t\xC3\xA9.jpg");
    EXPECT_THAT(log, IsEmpty()) << "nothing before the drop is complete";
    send(PlatformEventKind::DropComplete);
    EXPECT_THAT(log, ElementsAre("drag on", "drop /tmp/a.txt", "drop /tmp/b c.png",
                                 "drop /tmp/\xC3\xA9t\xC3\xA9.jpg", "drag off"));

    log.clear();
    send(PlatformEventKind::FileDrop, "/tmp/alone.txt");
    EXPECT_THAT(log, ElementsAre("drag on", "drop /tmp/alone.txt", "drag off")) << "a file outside a frame";
}

TEST_F(CDropTargetTest, TextAndDragsWithoutAHandlerAreRefusedAndNobodyIsTold) {
    install("");
    send(PlatformEventKind::DropBegin);
    send(PlatformEventKind::TextDrop, "some words");
    send(PlatformEventKind::DropComplete);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(target.dragOver(), DropEffect::None);

    clearDropHandlers();
    EXPECT_EQ(target.dragEnter(true), DropEffect::None);
    EXPECT_EQ(target.drop({"/tmp/a.txt"}), DropEffect::None);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(CDropTargetTest, EndingsFilterCaseSensitivelyAndOverlongPathsAreSkipped) {
    install(".png;.jpg");
    ASSERT_EQ(target.dragEnter(true), DropEffect::Copy);
    EXPECT_EQ(target.dragOver(), DropEffect::Copy);
    const std::string overlong = "/" + std::string(259, 'x') + ".png";
    target.drop({"/tmp/photo.PNG", "/tmp/a.jpg", overlong, "", "/tmp/" + std::string(250, 'y') + ".png"});
    EXPECT_THAT(log, ElementsAre("drag on", "drop /tmp/a.jpg", "drop /tmp/" + std::string(250, 'y') + ".png",
                                 "drag off"));

    log.clear();
    install(".png;");
    target.dragEnter(true);
    target.drop({"/tmp/notes.txt"});
    EXPECT_THAT(log, ElementsAre("drag on", "drop /tmp/notes.txt", "drag off")) << "an empty item takes all";

    log.clear();
    target.dragEnter(true);
    target.dragLeave();
    EXPECT_THAT(log, ElementsAre("drag on", "drag off"));
}

TEST_F(CDropTargetTest, AHandlerAskingForAnUploadGetsOneOnlyWithBothCallbacks) {
    install("", true);
    target.dragEnter(true);
    target.drop({"/tmp/a.txt"});
    EXPECT_THAT(log, ElementsAre("drag on", "drop /tmp/a.txt",
                                 "upload https://files.example/api/v1/file /tmp/a.txt", "drag off"));

    log.clear();
    install("", true, false);
    target.dragEnter(true);
    target.drop({"/tmp/a.txt"});
    EXPECT_THAT(log, ElementsAre("drag on", "drop /tmp/a.txt", "drag off"));
}

} // namespace
} // namespace F2::platform
