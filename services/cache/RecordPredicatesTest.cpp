#include "services/cache/RecordPredicates.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(RecordPredicatesTest, ChatRoomsByTypeAndVisibility) {
    struct Case {
        ChatRoomType type;
        bool isPublic;
        bool attachments;
        bool managed;
        bool privateOrNotification;
    };
    const Case cases[] = {
        {ChatRoomType::Global, true, true, false, false},
        {ChatRoomType::Vip, true, true, true, false},
        {ChatRoomType::Moderation, true, false, false, false},
        {ChatRoomType::Notification, true, false, false, true},
        {ChatRoomType::Global, false, true, false, true},
    };
    for (const Case& c : cases) {
        const ChatRoomKind room{c.type, c.isPublic};
        EXPECT_EQ(chatRoomAllowsAttachments(room), c.attachments) << static_cast<int>(c.type);
        EXPECT_EQ(isManagedChatRoom(room), c.managed) << static_cast<int>(c.type);
        EXPECT_EQ(isPrivateOrNotificationRoom(room), c.privateOrNotification) << static_cast<int>(c.type);
    }
}

TEST(RecordPredicatesTest, AttachmentPreviewsFallBackAndScale) {
    const auto preview = [](float w, float h, std::string url) {
        return std::make_shared<const AttachmentPreview>(AttachmentPreview{w, h, std::move(url)});
    };
    const AttachmentPreviews zeroAndThree{{0, preview(440, 300, "o")}, {3, preview(100, 50, "s")}};
    EXPECT_EQ(attachmentPreviewUrl(attachmentPreview(zeroAndThree, 2)), "s");
    const AttachmentPreviews zeroAndTwo{{0, preview(440, 300, "o")}, {2, preview(100, 50, "m")}};
    EXPECT_EQ(attachmentPreviewUrl(attachmentPreview(zeroAndTwo, 3)), "o");
    EXPECT_EQ(attachmentPreview(zeroAndTwo, 7), nullptr);
    EXPECT_EQ(attachmentPreview({{2, preview(1, 1, "m")}}, 2), nullptr);
    EXPECT_EQ(
        attachmentPreviewUrl(attachmentPreview({{0, preview(0, 1, "o")}, {1, preview(5, 5, "one")}}, 2)),
        "one");

    const auto big = preview(440, 300, "");
    EXPECT_EQ(attachmentDisplayWidth(big), 220.0f);
    EXPECT_EQ(attachmentDisplayHeight(big), 150.0f);
    EXPECT_EQ(attachmentDisplayHeight(preview(100, 50, "")), 50.0f);
    EXPECT_EQ(attachmentDisplayWidth(nullptr), 100.0f);
    EXPECT_EQ(previewSizeClass(0.5f), 3);
}

TEST(RecordPredicatesTest, SettingsWidgetsAndSmallConversions) {
    SettingsFlags settings;
    settings.assets = {{5, VozOptionType::Turbo}};
    EXPECT_TRUE(hasAssetOfType(settings, 5, VozOptionType::Binary));
    EXPECT_FALSE(hasAssetOfType(settings, 5, VozOptionType::Cfd));
    const WidgetTypesLookup none = [](VozWidgetType) { return std::nullopt; };
    EXPECT_FALSE(isWidgetShownFor(settings, VozWidgetType::WtTradersMood, VozOptionType::Unknown, none));
    EXPECT_TRUE(isWidgetShownFor(settings, VozWidgetType::WtTradersMood, VozOptionType::Forex, none));
    settings.widgets = {{VozWidgetType::WtVolume, true}, {VozWidgetType::WtHLValues, false}};
    const WidgetTypesLookup binaryOnly = [](VozWidgetType) {
        return std::optional<std::vector<VozOptionType>>{{VozOptionType::Binary}};
    };
    EXPECT_TRUE(isWidgetShownFor(settings, VozWidgetType::WtVolume, VozOptionType::Turbo, binaryOnly));
    EXPECT_FALSE(isWidgetShownFor(settings, VozWidgetType::WtVolume, VozOptionType::Cfd, binaryOnly));
    EXPECT_FALSE(isWidgetShownFor(settings, VozWidgetType::WtHLValues, VozOptionType::Binary, binaryOnly));
    EXPECT_TRUE(isWidgetOn(settings, VozWidgetType::WtVolume));
    EXPECT_FALSE(isWidgetOn(settings, VozWidgetType::WtEventsOnPlot));

    EXPECT_TRUE(nearlyEqual(0.1 + 0.2, 0.3));
    EXPECT_FALSE(nearlyEqual(1.0, 1.000001));
    EXPECT_EQ(periodPresetSeconds(5), 3600);
    EXPECT_EQ(periodPresetSeconds(6), -1);
    EXPECT_EQ(exchangeReasonKey(3), "desktop.eo_order.reason.expired");
    EXPECT_EQ(exchangeReasonKey(4), "");
    EXPECT_FALSE(isRankedLeaderboardPosition(10, LeaderboardType::Vip));
    EXPECT_TRUE(isRankedLeaderboardPosition(10, LeaderboardType::General));
    EXPECT_FALSE(isRankedLeaderboardPosition(-1, LeaderboardType::All));
    EXPECT_EQ(presetPointToMilliseconds({1.5, 9}).time, 1500.0);
    EXPECT_EQ(presetPointFromMilliseconds({1500.0, 9}).time, 1.5);
    EXPECT_EQ(presetPointFromMilliseconds({1500.0, 9}).value, 9u);
    const json::JsonValue object{{"a", "x"}, {"n", 1}};
    EXPECT_EQ(stringOr(object, "a", "f"), "x");
    EXPECT_EQ(stringOr(object, "n", "f"), "f");
    EXPECT_EQ(stringOr(json::JsonValue(), "a", "f"), "f");
}

} // namespace
} // namespace F2
