#pragma once

#include "engine/json/JsonValue.h"
#include "services/model/EnumerationNames.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Small rules over the records of the chat, the user settings, the drawing presets, the leaderboards and the
// deal views, kept in one place because those screens build on exactly these rules.
namespace F2 {

// Chat rooms.
struct ChatRoomKind {
    ChatRoomType type = ChatRoomType::Global;
    bool isPublic = false;
};
bool chatRoomAllowsAttachments(const ChatRoomKind& room);
bool isManagedChatRoom(const ChatRoomKind& room);
bool isPrivateOrNotificationRoom(const ChatRoomKind& room);
constexpr std::int32_t chatImageWidth() {
    return 200;
}
std::vector<std::string> copyTexts(const std::vector<std::shared_ptr<const std::string>>& texts);

// Chat attachments: previews by size class.
struct AttachmentPreview {
    float width = 0;
    float height = 0;
    std::string url;
};
using AttachmentPreviews = std::map<std::int32_t, std::shared_ptr<const AttachmentPreview>>;
std::shared_ptr<const AttachmentPreview> attachmentPreview(const AttachmentPreviews& previews,
                                                           std::int32_t sizeClass);
// The size class the screen asks for: 3 below a scale of 1.0, else 2.
constexpr std::int32_t previewSizeClass(float screenScale) {
    return screenScale < 1.0f ? 3 : 2;
}
float attachmentDisplayWidth(const std::shared_ptr<const AttachmentPreview>& preview);
float attachmentDisplayHeight(const std::shared_ptr<const AttachmentPreview>& preview);
std::string attachmentPreviewUrl(const std::shared_ptr<const AttachmentPreview>& preview);

// User settings.
struct SettingsFlags {
    std::set<VozConfigFlags> configFlags;
    std::vector<std::pair<std::int32_t, VozOptionType>> assets;
    std::map<VozWidgetType, bool> widgets;
};
bool hasConfigFlag(const SettingsFlags& settings, VozConfigFlags flag);
// Binary and turbo match each other.
bool hasAssetOfType(const SettingsFlags& settings, std::int32_t id, VozOptionType type);
bool isWidgetOn(const SettingsFlags& settings, VozWidgetType widget);
// The instrument types a chart widget supports, nothing for a widget without a descriptor.
using WidgetTypesLookup = std::function<std::optional<std::vector<VozOptionType>>(VozWidgetType)>;
bool isWidgetShownFor(const SettingsFlags& settings, VozWidgetType widget, VozOptionType type,
                      const WidgetTypesLookup& descriptors);

// Numbers and small conversions.
bool nearlyEqual(double a, double b);
struct PresetPoint {
    double time = 0;
    std::uint64_t value = 0;
};
PresetPoint presetPointFromMilliseconds(PresetPoint point);
PresetPoint presetPointToMilliseconds(PresetPoint point);
// 0, 60, 300, 900, 1800, 3600 for the presets 0 to 5; -1 for any other.
std::int32_t periodPresetSeconds(std::int32_t index);
std::string exchangeReasonKey(std::int32_t kind);
bool isRankedLeaderboardPosition(std::int32_t position, LeaderboardType type);
std::string stringOr(const json::JsonValue& object, const std::string& name, const std::string& fallback);

} // namespace F2
