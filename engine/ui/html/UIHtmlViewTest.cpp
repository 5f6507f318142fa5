#include "engine/ui/html/UIHtmlView.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/text/UString.h"
#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/element/testing/DeviceTreeFixture.h"
#include "engine/ui/element/testing/RedrawFixture.h"
#include "engine/ui/html/BlockRect.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/Event.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/testing/PointerInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace F2 {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

// The middle of the first text block of the view whose text is `word`, in root coordinates.
std::optional<renderer::canvas::PointF> wordAt(UIHtmlView& view, const std::string& word) {
    std::vector<std::pair<std::weak_ptr<html::TextBlock>, std::shared_ptr<html::BlockRect>>> blocks;
    view.collectTextBlocks(blocks);
    for (const auto& [weak, rect] : blocks) {
        const auto block = weak.lock();
        if (block && trimmed(block->blockText()) == word)
            return view.mapToGlobal({rect->x() + rect->width() / 2, rect->y() + rect->height() / 2});
    }
    return std::nullopt;
}

// HTML views in an 800 x 600 tree drawn with the program's faces; the pointer goes through the input state
// and the pointer router as the window's events do.
class UIHtmlViewTest : public test::DeviceTreeFixture {
protected:
    UIHtmlViewTest()
        : DeviceTreeFixture(800, 600) {}
    void SetUp() override {
        DeviceTreeFixture::SetUp();
        if (IsSkipped())
            return;
        router.setOverlayRoot(root);
        InputState::instance().setPointerDispatcher(
            [this](float x, float y, int kind, int index) { router.route(x, y, kind, index); });
    }
    void TearDown() override {
        InputState::instance().setPointerDispatcher(nullptr);
        DeviceTreeFixture::TearDown();
    }

    UIHtmlView* addView(float x, float y, float width, UIElement* parent = nullptr) {
        auto* view = new UIHtmlView();
        view->setPosition(x, y);
        view->setWidth(width);
        view->setHeightMode(SizeText);
        view->setFontScale(-16.0f);
        (parent ? parent : root)->appendChild(view);
        return view;
    }
    // One frame: the update, then the tree laid out and drawn (which places the elements for hit testing).
    void frame() {
        env.advance(16);
        UIElement::updateTree(root);
        root->render(*gl.canvas);
        gl.render(0xFF000000u);
    }
    // The pointer moved to the point, then `count` clicks in a row there, as quickly as a person double- and
    // triple-clicks.
    void clicks(renderer::canvas::PointF at, int count) {
        test::pointerHover(at.x, at.y);
        router.endFrame();
        for (int i = 0; i < count; ++i) {
            test::pointerPress(at.x, at.y);
            env.advance(40);
            test::pointerRelease(at.x, at.y);
            env.advance(60);
        }
        env.advance(1000);
    }

    PointerRouter router;
    test::LogCapture log;
};

TEST_F(UIHtmlViewTest, FontSizesInsideTheTooSmallRangeAreReplaced) {
    const struct {
        std::optional<float> given;
        float used;
        bool logged;
    } cases[] = {
        {std::nullopt, -20.0f, false}, {0.0f, -14.0f, true},  {-7.0f, -7.0f, false},
        {0.13f, 0.13f, false},         {-6.5f, -14.0f, true}, {0.12f, -14.0f, true},
    };
    for (const auto& c : cases) {
        log.clear();
        auto* view = new UIHtmlView();
        root->appendChild(view);
        view->setWidth(200.0f);
        if (c.given)
            view->setFontScale(*c.given);
        view->setHtml("<p>size</p>");
        ASSERT_TRUE(view->document());
        const std::string given = c.given ? std::to_string(*c.given) : "default";
        EXPECT_FLOAT_EQ(view->document()->fontSize(), c.used) << given;
        EXPECT_EQ(log.hasError("Too small font size for html"), c.logged) << given;
        view->deleteLater();
    }
}

TEST_F(UIHtmlViewTest, AFillWidthTakesTheParentsWidthOnceTheFirstFrameRecordedIt) {
    auto* panel = new UIElement();
    panel->setSize(300.0f, 200.0f);
    root->appendChild(panel);
    auto* view = new UIHtmlView();
    view->setWidthMode(SizeFill);
    view->setHeightMode(SizeText);
    panel->appendChild(view);
    view->setHtml("<p>before the first frame</p>");
    ASSERT_TRUE(view->document());
    EXPECT_FLOAT_EQ(view->document()->width(), 1.0f) << "its own width, at least 1";
    frame();
    view->setHtml("<p>after the first frame</p>");
    EXPECT_FLOAT_EQ(view->document()->width(), 300.0f);
    frame();
    EXPECT_FLOAT_EQ(view->getWidth(), 300.0f);
}

TEST_F(UIHtmlViewTest, TextAndAutoHeightsFollowTheContent) {
    for (const SizeMode mode : {SizeText, SizeAuto}) {
        UIHtmlView* view = addView(0.0f, 0.0f, 200.0f);
        view->setHeightMode(mode);
        view->setHtml("<p>one line</p>");
        const float one = view->getHeight();
        EXPECT_GT(one, 0.0f) << mode;
        EXPECT_FLOAT_EQ(one, view->document()->contentHeight()) << mode;
        view->setHtml("<p>one line</p><p>and a second paragraph under it</p>");
        EXPECT_GT(view->getHeight(), one) << mode;
        EXPECT_FLOAT_EQ(view->getHeight(), view->document()->contentHeight()) << mode;
        view->deleteLater();
    }
}

TEST_F(UIHtmlViewTest, DoubleAndTripleClicksSelectAWordAndAParagraphForTheClipboard) {
    UIHtmlView* view = addView(10.0f, 10.0f, 400.0f);
    view->setTextSelectable(true);
    view->setHtml("<p>alpha beta gamma</p><p>delta epsilon</p>");
    frame();
    const auto beta = wordAt(*view, "beta");
    ASSERT_TRUE(beta);

    clicks(*beta, 1);
    EXPECT_EQ(trimmed(view->selectedText().toUtf8()), "") << "a single click selects nothing";
    clicks(*beta, 2);
    EXPECT_EQ(trimmed(view->selectedText().toUtf8()), "beta");
    EXPECT_TRUE(view->copyText());
    EXPECT_EQ(trimmed(env.clipboard), "beta");
    clicks(*beta, 3);
    EXPECT_EQ(trimmed(view->selectedText().toUtf8()), "alpha beta gamma");
    EXPECT_TRUE(view->copyText());
    EXPECT_EQ(trimmed(env.clipboard), "alpha beta gamma");
    EXPECT_FALSE(view->isSelectingText()) << "the release ended the selection";
}

TEST_F(UIHtmlViewTest, AViewThatIsNotSelectableSelectsNothingButRaisesLinkClicks) {
    UIHtmlView* view = addView(10.0f, 10.0f, 400.0f);
    view->setHtml("<p>alpha <a href=\"https://a.example/x\">beta</a> gamma</p>");
    std::vector<std::string> links;
    view->onHtmlEvent([&links](html::Event* event) {
        if (event->type() == html::Event::Type::Click && !event->link().empty())
            links.push_back(event->link());
    });
    frame();
    const auto beta = wordAt(*view, "beta");
    ASSERT_TRUE(beta);
    clicks(*beta, 2);
    EXPECT_EQ(view->selectedText().toUtf8(), "");
    EXPECT_THAT(links, ::testing::ElementsAre("https://a.example/x", "https://a.example/x"));
    env.clipboard = "kept";
    EXPECT_FALSE(view->copyText());
    EXPECT_EQ(env.clipboard, "kept");
}

TEST_F(UIHtmlViewTest, HandlersStayConnectedAcrossRebuildsUntilDisconnected) {
    UIHtmlView* view = addView(10.0f, 10.0f, 400.0f);
    const std::string text = "<p><a href=\"https://a.example/x\">link</a></p>";
    int clicked = 0;
    view->onHtmlEvent([&clicked](html::Event* event) {
        if (event->type() == html::Event::Type::Click && event->tagType() == 17)
            ++clicked;
    });
    view->setHtml(text);
    const auto first = view->document();
    view->setHtml(text);
    EXPECT_NE(view->document(), first) << "the same text builds a new document";
    frame();
    const auto link = wordAt(*view, "link");
    ASSERT_TRUE(link);
    clicks(*link, 1);
    EXPECT_EQ(clicked, 1);
    view->disconnectHtmlEvents();
    clicks(*link, 1);
    EXPECT_EQ(clicked, 1);
}

TEST_F(UIHtmlViewTest, RepairedTextIsWhatIsParsedStoredAndLoggedOnlyByItsStart) {
    UIHtmlView* view = addView(10.0f, 10.0f, 400.0f);
    view->setTextSelectable(true);
    view->setCheckEncoding(true);
    // Windows-1252: 0xE9 is e acute, 0x80 the euro sign; the private part lies past the logged bytes.
    view->setHtml("<p>Caf\xE9 at 5 \x80 for everyone here, private tail</p>");
    EXPECT_EQ(view->html(), "<p>Caf\xC3\xA9 at 5 \xE2\x82\xAC for everyone here, private tail</p>");
    view->selectAllText();
    EXPECT_THAT(view->selectedText().toUtf8(), HasSubstr("Caf\xC3\xA9 at 5 \xE2\x82\xAC"))
        << "the shown document is the repaired text";
    for (const std::string& line : log.lines())
        EXPECT_THAT(line, Not(HasSubstr("private tail")));
}

TEST_F(UIHtmlViewTest, JsonDescribesTheTextAndItsItems) {
    UIHtmlView* view = addView(10.0f, 10.0f, 400.0f);
    view->setHtml("<p>Read <a href=\"https://a.example/terms\">terms</a></p>");
    frame();
    json::JsonStringBuilder builder;
    builder.beginObject();
    view->writeJson(builder);
    builder.endObject();
    const std::string json = builder.text();
    EXPECT_THAT(json,
                HasSubstr("\"htmlText\":\"<p>Read <a href=\\\"https://a.example/terms\\\">terms</a></p>\""));
    EXPECT_THAT(json, ::testing::ContainsRegex("\"text\":\"Read +terms\""));
    EXPECT_THAT(json, HasSubstr("\"type\":\"Link\""));
    EXPECT_THAT(json, HasSubstr("\"href\":\"https://a.example/terms\""));
    EXPECT_THAT(json, HasSubstr("\"type\":\"Text\""));
}

// The view is drawn only in the frames after something it shows changed: a new text, a hover that changes
// a style, a selection made or cleared.
class UIHtmlViewRedrawTest : public test::RedrawFixture {};

TEST_F(UIHtmlViewRedrawTest, IsDrawnAgainOnlyWhenItsDocumentChanged) {
    expectEachKindDrawnOnlyWhenChanged(
        {{"htmlview", [](UIElement* parent) {
              auto* view = new UIHtmlView();
              view->setPosition(10.0f, 10.0f);
              view->setWidth(280.0f);
              view->setHeightMode(SizeText);
              view->setTextSelectable(true);
              html::addCssClass(*view->cssSelector(), "a:hover", {{"color", "#FF0000"}});
              parent->appendChild(view);
              view->setHtml("<p>first <a href=\"https://a.example\">link</a></p>");
              return std::vector<test::DrawingChange>{
                  {"another text",
                   [view] { view->setHtml("<p>second <a href=\"https://a.example\">link</a> text</p>"); }},
                  {"all selected", [view] { view->selectAllText(); }},
                  {"selection cleared", [view] { view->clearTextSelection(); }},
                  {"part selected",
                   [view] {
                       const auto second = wordAt(*view, "second");
                       ASSERT_TRUE(second);
                       const auto middle = view->mapFromGlobal(*second);
                       view->setTextSelection({1.0f, middle.y}, {middle.x, middle.y});
                   }},
                  {"link hovered",
                   [view] {
                       const auto link = wordAt(*view, "link");
                       ASSERT_TRUE(link);
                       const auto local = view->mapFromGlobal(*link);
                       view->onPointerEnter(local.x, local.y);
                   }},
              };
          }}});
}

} // namespace
} // namespace F2
