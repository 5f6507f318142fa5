#include "engine/ui/html/TagMedia.h"

#include "engine/io/testing/TempDir.h"
#include "engine/renderer/images/testing/ImageServer.h"
#include "engine/ui/html/ContentItem.h"
#include "engine/ui/html/ContentMedia.h"
#include "engine/ui/html/ContentMediaCache.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/Placeholder.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/Word.h"
#include "engine/ui/html/testing/MediaFixture.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

using media::IMediaPlayer;

class TagMediaTest : public testing::MediaFixture {
protected:
    ContentMedia* slot(const TagMedia& tag, std::int32_t index) {
        const auto found = tag.contents().find(index);
        return found == tag.contents().end() ? nullptr : found->second.get();
    }
    // Gives the tag's content box the resolved size of its declared width and height.
    static void resolveBox(TagMedia& tag) {
        StyleRect parent;
        parent.setWidth(600.0f);
        parent.setHeight(400.0f);
        tag.style()->dimensions()->content()->resolve(parent, 14.0f);
    }
};

// The text comes from other users: a source may only name an atlas item or an http(s) address with a host.
TEST_F(TagMediaTest, SourcesOtherThanAtlasItemsAndWebAddressesAreRefused) {
    struct Case {
        std::string src;
        std::string base;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"wide", "", true},
        {"https://cdn.example.com/a.png", "", true},
        {"HTTP://cdn.example.com/a.png", "", true},
        {"HtTpS://cdn.example.com:8443/a.png?size=2", "", true},
        {"a.png", "https://cdn.example.com/img", true},
        {"/etc/passwd", "https://cdn.example.com", true},
        {"/etc/passwd", "", false},
        {"C:\\Windows\\win.ini", "", false},
        {"\\\\server\\share\\x.png", "", false},
        {"../../secret.png", "", false},
        {"file:///etc/passwd", "", false},
        {"FILE:///etc/passwd", "", false},
        {"ftp://host/x.png", "", false},
        {"data:image/png;base64,iVBORw0KGgo=", "", false},
        {"javascript:alert(1)", "", false},
        {"xhttp://host/x.png", "", false},
        {"httpx://host/x.png", "", false},
        {"/etc/passwd?from=http://host/", "", false},
        {"x https://host/a.png", "", false},
        {"https://", "", false},
        {"https:///etc/passwd", "", false},
        {"https://host/a\tb.png", "", false},
        {"wide", "file:///", false},
        {"unknown-item", "", false},
        {"", "", false},
    };
    // A video's source waits for playback, so the allowed addresses are checked without being fetched.
    for (const Case& c : cases) {
        SCOPED_TRACE("src '" + c.src + "' base '" + c.base + "'");
        m_params.baseLinks[TagType::Video] = c.base;
        const auto document = build("<video src=\"" + c.src + "\"></video>");
        ASSERT_NE(document, nullptr);
        TagMedia& video = firstMedia(*document);
        EXPECT_EQ(video.contents().size(), c.allowed ? 1u : 0u);
        EXPECT_EQ(video.allContentFailed(), !c.allowed);
        EXPECT_EQ(video.source(), c.src);
    }
    // The image's source and the poster are held to the same rule.
    const auto document =
        build("<img src=\"/etc/passwd\" alt=\"Chart\"><video poster=\"file:///x.png\"></video>");
    EXPECT_TRUE(document->media()[0]->contents().empty());
    EXPECT_TRUE(document->media()[1]->contents().empty());
    EXPECT_EQ(m_players.requests(), 0);
    EXPECT_TRUE(errorLogged("Media source refused: 11 bytes starting '/etc/passwd'"));
}

TEST_F(TagMediaTest, ARefusedSourceShowsTheAlternativeTextAndLogsOnlyItsStart) {
    const std::string hostile = "file:///" + std::string(5000, 'a');
    const auto document = build("<p><img src=\"" + hostile + "\" alt=\"Chart\"></p>");
    TagMedia& img = firstMedia(*document);
    EXPECT_TRUE(img.contents().empty());
    for (const auto& line : m_sink->lines()) {
        if (line.level >= spdlog::level::info)
            EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 80);
    }
    EXPECT_TRUE(errorLogged("Media source refused: 5008 bytes starting 'file:///aaaa"));

    // The fallback: the alternative text appears and takes the width up to the parent's right edge.
    auto& alternative = static_cast<TagText&>(*img.children().front());
    EXPECT_EQ(alternative.display(), Display::None);
    static_cast<TagBase&>(*img.parent()).style()->dimensions()->content()->setWidth(300.0f);
    img.prepare();
    EXPECT_EQ(alternative.display(), Display::Inline);
    ASSERT_FALSE(alternative.words().empty());
    EXPECT_EQ(alternative.words().front()->text(), "Chart");
    EXPECT_EQ(img.style()->dimensions()->content()->right(), 300.0f);
}

TEST_F(TagMediaTest, AnAtlasImageLoadsAtOnceAndThePlaceholderFadesOverHalfASecond) {
    const auto document = build("<img src=\"wide\">");
    TagMedia& img = firstMedia(*document);
    ContentMedia* content = img.currentContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->state(), ContentState::Loaded);
    EXPECT_EQ(content->contentType(), ContentType::Image);
    EXPECT_EQ(content->sourceType(), ContentSource::Atlas);
    EXPECT_EQ(content->getWidth(), 200u);
    EXPECT_EQ(content->getHeight(), 50u);
    EXPECT_TRUE(ContentMediaCache::instance().changed().contains("wide"));

    const Placeholder& placeholder = *img.placeholder();
    EXPECT_EQ(placeholder.alpha(), 1.0f);
    for (int frame = 0; frame < 15; ++frame)
        document->tickMedia(1.0f / 60.0f);
    EXPECT_NEAR(placeholder.alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(placeholder.contentOpacity(), 0.5f, 1e-4f);
    for (int frame = 0; frame < 15; ++frame)
        document->tickMedia(1.0f / 60.0f);
    EXPECT_NEAR(placeholder.alpha(), 0.0f, 1e-4f);
}

TEST_F(TagMediaTest, AVideoWithoutAutoplayOrPreloadKeepsItsSourceWaitingWhileThePosterDraws) {
    const std::string video = "https://media.example.com/a.webm";
    m_players.open(video);
    const auto document = build("<video src=\"" + video + "\" poster=\"icon\"></video>");
    TagMedia& tag = firstMedia(*document);
    ContentMedia* source = slot(tag, TagMedia::kSourceSlot);
    ContentMedia* poster = slot(tag, TagMedia::kPosterSlot);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(source->state(), ContentState::Initialized);
    EXPECT_EQ(source->contentType(), ContentType::Video);
    EXPECT_EQ(poster->state(), ContentState::Loaded);
    EXPECT_EQ(tag.currentContent(), poster);
    EXPECT_EQ(tag.drawnContent(), poster);
    EXPECT_EQ(m_players.requests(), 0);
}

// No player exists for the source (as long as the program has no players): the poster stays.
TEST_F(TagMediaTest, AVideoThatCannotPlayFallsBackToItsPoster) {
    const auto document =
        build("<video src=\"https://media.example.com/a.webm\" poster=\"icon\" autoplay></video>");
    TagMedia& tag = firstMedia(*document);
    ContentMedia* source = slot(tag, TagMedia::kSourceSlot);
    ContentMedia* poster = slot(tag, TagMedia::kPosterSlot);
    ASSERT_TRUE(runUntil([&] { return source->state() == ContentState::Error; }));
    EXPECT_FALSE(tag.allContentFailed());
    EXPECT_EQ(tag.currentContent(), poster);
    EXPECT_EQ(tag.drawnContent(), poster);
    tag.prepare();
    tag.finishTag();
    EXPECT_FLOAT_EQ(tag.style()->dimensions()->content()->width(), 64.0f);
    EXPECT_FLOAT_EQ(tag.style()->dimensions()->content()->height(), 64.0f);
    for (int frame = 0; frame < 30; ++frame)
        document->tickMedia(1.0f / 60.0f);
    EXPECT_NEAR(tag.placeholder()->alpha(), 0.0f, 1e-4f);
}

TEST_F(TagMediaTest, PreloadHoldsTheFirstFrameAndAutoplayPlaysAndLoops) {
    const std::string held = "https://media.example.com/held.webm";
    const std::string played = "https://media.example.com/played.webm";
    m_players.open(held);
    m_players.open(played);
    const auto document = build("<video src=\"" + held +
                                "\" poster=\"icon\" preload=\"auto\"></video>"
                                "<video src=\"" +
                                played + "\" autoplay loop muted></video>");
    TagMedia& preloaded = *document->media()[0];
    TagMedia& autoplayed = *document->media()[1];
    ContentMedia* heldContent = slot(preloaded, TagMedia::kSourceSlot);
    ContentMedia* playedContent = slot(autoplayed, TagMedia::kSourceSlot);
    ASSERT_TRUE(runUntil([&] {
        return heldContent->state() == ContentState::Loaded && playedContent->state() == ContentState::Loaded;
    }));
    ASSERT_EQ(m_players.made().size(), 2u);

    // Preload: the player stopped at its first frame, the poster still drawn, the video sizes the tag.
    auto* heldPlayer = static_cast<media::testing::FakeMediaPlayer*>(heldContent->player());
    EXPECT_EQ(heldPlayer->status(), IMediaPlayer::Stopped);
    EXPECT_EQ(heldPlayer->seeks, (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(heldPlayer->hasFrame());
    EXPECT_EQ(heldPlayer->volume, 1.0f);
    EXPECT_EQ(preloaded.currentContent(), heldContent);
    EXPECT_EQ(preloaded.drawnContent(), slot(preloaded, TagMedia::kPosterSlot));
    EXPECT_EQ(heldContent->getWidth(), 320u);

    // Autoplay: playing, drawn, muted, and started again at a draw that finds it stopped.
    auto* playedPlayer = static_cast<media::testing::FakeMediaPlayer*>(playedContent->player());
    EXPECT_EQ(playedPlayer->status(), IMediaPlayer::Playing);
    EXPECT_EQ(playedPlayer->volume, 0.0f);
    EXPECT_TRUE(playedContent->started());
    EXPECT_EQ(autoplayed.drawnContent(), playedContent);
    StyleRect& box = *autoplayed.style()->dimensions()->content();
    box.setWidth(160.0f);
    box.setHeight(160.0f);
    makeCanvas(400, 400);
    const int playsBefore = playedPlayer->plays;
    playedPlayer->report(IMediaPlayer::Stopped);
    autoplayed.renderMedia(*canvas);
    EXPECT_EQ(playedPlayer->framesDrawn, 1);
    EXPECT_EQ(playedPlayer->plays, playsBefore + 1);
    EXPECT_EQ(playedPlayer->seeks.back(), 0);
    playedPlayer->report(IMediaPlayer::Paused);
    autoplayed.renderMedia(*canvas);
    EXPECT_EQ(playedPlayer->plays, playsBefore + 2);
    autoplayed.renderMedia(*canvas);
    EXPECT_EQ(playedPlayer->plays, playsBefore + 2);

    // The 16:9 video is fitted into the square box and centred.
    const BlockRect fitted = autoplayed.contentBox();
    EXPECT_FLOAT_EQ(fitted.width(), 160.0f);
    EXPECT_FLOAT_EQ(fitted.height(), 90.0f);
    EXPECT_FLOAT_EQ(fitted.y(), box.y() + 35.0f);
}

// Web images come from the demo platform's image folder over HTTPS.
class WebMediaTest : public TagMediaTest {
protected:
    static void SetUpTestSuite() { s_server = new renderer::testing::ImageServer(); }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override {
        TagMediaTest::SetUp();
        ASSERT_TRUE(s_server->isRunning()) << "the demo platform did not start";
        s_server->serve(m_folder.path().string());
        m_context.setRequestManager(s_server->requestManager(m_cache.path().string() + "/"));
        renderer::testing::writeFile(
            m_folder.file("poster.png"),
            renderer::testing::encodePng(renderer::testing::gradient(40, 20), 40, 20));
    }
    void TearDown() override {
        TagMediaTest::TearDown();
        m_context.setRequestManager(nullptr);
    }

    static inline renderer::testing::ImageServer* s_server = nullptr;
    test::TempDir m_folder;
    test::TempDir m_cache;
};

TEST_F(WebMediaTest, APosterOutsideTheAtlasIsTriedAsAVideoThenAsAnImage) {
    const std::string moving = s_server->url("poster.webm");
    const std::string still = s_server->url("poster.png");
    const std::string missing = s_server->url("missing.png");
    m_players.open(moving);
    const auto document = build("<video poster=\"" + moving + "\"></video><video poster=\"" + still +
                                "\"></video><video poster=\"" + missing + "\"></video>");
    ContentMedia* asVideo = slot(*document->media()[0], TagMedia::kPosterSlot);
    ContentMedia* asImage = slot(*document->media()[1], TagMedia::kPosterSlot);
    ContentMedia* neither = slot(*document->media()[2], TagMedia::kPosterSlot);
    EXPECT_EQ(asVideo->attempts(), 0);
    ASSERT_TRUE(runUntil([&] {
        return asVideo->state() == ContentState::Loaded && asImage->state() == ContentState::Loaded;
    }));
    EXPECT_EQ(asVideo->contentType(), ContentType::Video);
    EXPECT_EQ(asVideo->getWidth(), 320u);
    EXPECT_EQ(asImage->contentType(), ContentType::Image);
    EXPECT_EQ(asImage->attempts(), 1);
    EXPECT_EQ(asImage->getWidth(), 40u);
    EXPECT_FALSE(errorLogged("Unable to resolve content for source: " + still));

    ASSERT_TRUE(runUntil([&] { return neither->state() == ContentState::Error; }));
    EXPECT_EQ(neither->attempts(), 2);
    EXPECT_TRUE(errorLogged("Unable to resolve content for source: " + missing));
    EXPECT_TRUE(ContentMediaCache::instance().changed().contains(missing));
}

TEST_F(TagMediaTest, TwoDocumentsShareOneContentAndTheLastRefreshWins) {
    const auto looping = build("<img src=\"wide\" loop muted>");
    const auto plain = build("<p><img src=\"wide\"></p>");
    ContentMedia* content = firstMedia(*looping).currentContent();
    EXPECT_EQ(firstMedia(*plain).currentContent(), content);
    EXPECT_FALSE(content->loop());
    EXPECT_EQ(content->volume(), 1.0f);
    firstMedia(*looping).refresh();
    EXPECT_TRUE(content->loop());
    EXPECT_EQ(content->volume(), 0.0f);
    EXPECT_EQ(ContentMediaCache::instance().size(), 1u);
}

TEST_F(TagMediaTest, FinishingSizesTheTagFromItsImageKeepingTheAspectRatio) {
    struct Case {
        const char* attributes;
        float width;
        float height;
    };
    for (const Case& c : {Case{"width=\"100\"", 100.0f, 25.0f}, Case{"height=\"100\"", 400.0f, 100.0f},
                          Case{"", 200.0f, 50.0f}, Case{"width=\"30\" height=\"40\"", 30.0f, 40.0f}}) {
        SCOPED_TRACE(c.attributes);
        const auto document = build(std::string("<img src=\"wide\" ") + c.attributes + ">");
        TagMedia& img = firstMedia(*document);
        resolveBox(img);
        img.prepare();
        img.finishTag();
        const StyleRect& box = *img.style()->dimensions()->content();
        EXPECT_FLOAT_EQ(box.width(), c.width);
        EXPECT_FLOAT_EQ(box.height(), c.height);
        EXPECT_FLOAT_EQ(img.rect()->height(), c.height);
        EXPECT_FLOAT_EQ(img.lineHeight(), c.height);
    }
}

TEST_F(TagMediaTest, AChangedBoxRequestsTheImageAgainAndSkipsThatFrame) {
    const auto document = build("<img src=\"wide\" width=\"100\">");
    TagMedia& img = firstMedia(*document);
    resolveBox(img);
    img.finishTag();
    ContentMedia& content = *img.currentContent();
    makeCanvas(400, 400);
    const auto drawnCommands = [&] { return renderer::canvastest::listed(*canvas).size(); };
    img.placeholder()->show(0.0f);
    const std::size_t before = drawnCommands();
    img.renderMedia(*canvas);
    EXPECT_EQ(drawnCommands(), before);
    EXPECT_EQ(content.drawnWidth(), 100.0f);
    EXPECT_EQ(content.drawnHeight(), 25.0f);
    EXPECT_EQ(content.state(), ContentState::Loaded);
    img.renderMedia(*canvas);
    EXPECT_GT(drawnCommands(), before);
}

TEST_F(TagMediaTest, MediaTextBlanknessAndContentItem) {
    const auto document = build(
        "<img src=\"wide\" alt=\"Chart\" style=\"display:block\"><img src=\"/x\" alt=\"y\"><video></video>");
    TagMedia& shown = *document->media()[0];
    TagMedia& refused = *document->media()[1];
    EXPECT_TRUE(document->media()[2]->isBlank());
    refused.prepare();
    EXPECT_FALSE(refused.isBlank());
    EXPECT_FALSE(shown.isBlank());
    EXPECT_EQ(shown.selectedText(), "");
    shown.setSelected(true);
    EXPECT_EQ(shown.selectedText(), "\nwide");

    ContentItem item;
    ASSERT_TRUE(shown.mediaContentItem(item));
    EXPECT_EQ(item.kind, ContentItem::Kind::Image);
    EXPECT_EQ(item.text, "Chart");
    EXPECT_EQ(item.href, "wide");
    ContentItem none;
    EXPECT_FALSE(refused.mediaContentItem(none));
}

TEST_F(TagMediaTest, PlaybackAttributesSetTheirFlagsWhateverTheValue) {
    struct Case {
        const char* attributes;
        bool autoplay;
        bool muted;
        bool loop;
        bool preload;
    };
    for (const Case& c : {Case{"autoplay=\"false\" controls", true, false, false, false},
                          Case{"muted loop=\"0\"", false, true, true, false},
                          Case{"preload=\"auto\"", false, false, false, true},
                          Case{"preload=\"metadata\"", false, false, false, false},
                          Case{"preload=\"none\" alt=\"Clip\"", false, false, false, false}}) {
        SCOPED_TRACE(c.attributes);
        const auto document = build(std::string("<video ") + c.attributes + "></video>");
        const TagMedia& tag = firstMedia(*document);
        EXPECT_EQ(tag.autoplay(), c.autoplay);
        EXPECT_EQ(tag.muted(), c.muted);
        EXPECT_EQ(tag.loop(), c.loop);
        EXPECT_EQ(tag.preload(), c.preload);
    }
    EXPECT_EQ(firstMedia(*build("<img alt=\"Chart\">")).alt(), "Chart");
}

TEST_F(TagMediaTest, AChangedSourceIsFoundAndOnlyImagesAndPostersArePlayedAgain) {
    const std::string video = "https://media.example.com/a.webm";
    const auto document = build("<img src=\"wide\"><video src=\"" + video + "\" poster=\"icon\"></video>");
    TagMedia& img = *document->media()[0];
    TagMedia& tag = *document->media()[1];
    EXPECT_FALSE(img.showsChangedSource({"icon"}));
    EXPECT_TRUE(img.showsChangedSource({"wide"}));
    EXPECT_TRUE(img.currentContent()->playing());

    EXPECT_TRUE(tag.showsChangedSource({video}));
    EXPECT_EQ(slot(tag, TagMedia::kSourceSlot)->state(), ContentState::Initialized);
    EXPECT_FALSE(slot(tag, TagMedia::kSourceSlot)->playing());
    EXPECT_TRUE(tag.showsChangedSource({"icon"}));
    EXPECT_TRUE(slot(tag, TagMedia::kPosterSlot)->playing());
    EXPECT_EQ(m_players.requests(), 0);
}

TEST_F(TagMediaTest, AMediaTagSitsInItsLineByItsParentsVerticalAlignment) {
    struct Case {
        const char* align;
        float top;
    };
    for (const Case& c : {Case{"top", 100.0f}, Case{"middle", 120.0f}, Case{"bottom", 140.0f}}) {
        SCOPED_TRACE(c.align);
        const auto document = build(std::string("<p style=\"vertical-align:") + c.align +
                                    "\"><img src=\"wide\" width=\"80\" height=\"20\"></p>");
        TagMedia& img = firstMedia(*document);
        auto& parent = static_cast<TagBase&>(*img.parent());
        parent.style()->verticalAlign()->resolve(0);
        resolveBox(img);
        img.finishTag();
        img.setLineTop(100.0f);
        img.setLineHeight(60.0f);
        EXPECT_FLOAT_EQ(img.style()->dimensions()->content()->y(), c.top);
        EXPECT_FLOAT_EQ(img.rect()->y(), c.top);
        EXPECT_FLOAT_EQ(img.rect()->height(), 20.0f);
        EXPECT_FLOAT_EQ(img.lineHeight(), 60.0f);
    }
}

TEST_F(TagMediaTest, ContentFadesInAsThePlaceholderFadesOutAndASelectedImageIsHighlighted) {
    const std::string video = "https://media.example.com/a.webm";
    m_players.open(video);
    const auto document = build("<video src=\"" + video + "\" autoplay></video><img src=\"wide\">");
    TagMedia& tag = *document->media()[0];
    ContentMedia* content = slot(tag, TagMedia::kSourceSlot);
    ASSERT_TRUE(runUntil([&] { return content->state() == ContentState::Loaded; }));
    StyleRect& box = *tag.style()->dimensions()->content();
    box.setWidth(320.0f);
    box.setHeight(180.0f);
    makeCanvas(400, 400);
    for (int frame = 0; frame < 12; ++frame)
        document->tickMedia(1.0f / 60.0f);
    EXPECT_NEAR(tag.placeholder()->alpha(), 0.6f, 1e-4f);
    tag.renderMedia(*canvas);
    auto* player = static_cast<media::testing::FakeMediaPlayer*>(content->player());
    EXPECT_NEAR(player->lastOpacity, 0.4f, 1e-4f);
    EXPECT_EQ(canvas->state().opacity, 1.0f);

    // A selected image draws the highlight over itself, and only while it is drawn.
    TagMedia& img = *document->media()[1];
    resolveBox(img);
    img.finishTag();
    img.placeholder()->show(0.0f);
    img.renderMedia(*canvas);
    const auto commands = [&] { return renderer::canvastest::listed(*canvas).size(); };
    const std::size_t before = commands();
    img.renderMedia(*canvas);
    const std::size_t plain = commands() - before;
    img.setSelected(true);
    img.renderMedia(*canvas);
    EXPECT_EQ(commands() - before - plain, plain + 1);
    EXPECT_FALSE(img.currentContent()->highlighted());
}

} // namespace
} // namespace F2::html
