#include "services/cache/RecordPredicates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace F2 {

bool chatRoomAllowsAttachments(const ChatRoomKind& room) {
    return room.type == ChatRoomType::Support || room.type == ChatRoomType::Global ||
           room.type == ChatRoomType::Vip;
}

bool isManagedChatRoom(const ChatRoomKind& room) {
    return room.type == ChatRoomType::Support || room.type == ChatRoomType::Vip;
}

bool isPrivateOrNotificationRoom(const ChatRoomKind& room) {
    return !(room.isPublic && room.type != ChatRoomType::Notification);
}

std::vector<std::string> copyTexts(const std::vector<std::shared_ptr<const std::string>>& texts) {
    std::vector<std::string> copies;
    copies.reserve(texts.size());
    for (const auto& text : texts)
        copies.push_back(text ? *text : std::string());
    return copies;
}

std::shared_ptr<const AttachmentPreview> attachmentPreview(const AttachmentPreviews& previews,
                                                           std::int32_t sizeClass) {
    const auto original = previews.find(0);
    if (original == previews.end())
        return nullptr;
    if (!original->second || original->second->width == 0.0f) {
        const auto small = previews.find(1);
        return small != previews.end() ? small->second : nullptr;
    }
    static const std::vector<std::int32_t> fallbacks{2, 3, 0};
    auto from = std::find(fallbacks.begin(), fallbacks.end(), sizeClass);
    for (; from != fallbacks.end(); ++from) {
        if (const auto found = previews.find(*from); found != previews.end())
            return found->second;
    }
    return nullptr;
}

namespace {

constexpr float kMostWidth = 220.0f;
constexpr float kNoPreview = 100.0f;

} // namespace

float attachmentDisplayWidth(const std::shared_ptr<const AttachmentPreview>& preview) {
    return preview ? std::min(preview->width, kMostWidth) : kNoPreview;
}

float attachmentDisplayHeight(const std::shared_ptr<const AttachmentPreview>& preview) {
    if (!preview)
        return kNoPreview;
    return preview->width > kMostWidth ? preview->height * (kMostWidth / preview->width) : preview->height;
}

std::string attachmentPreviewUrl(const std::shared_ptr<const AttachmentPreview>& preview) {
    return preview ? preview->url : std::string();
}

bool hasConfigFlag(const SettingsFlags& settings, VozConfigFlags flag) {
    return settings.configFlags.count(flag) != 0;
}

bool hasAssetOfType(const SettingsFlags& settings, std::int32_t id, VozOptionType type) {
    const auto family = [](VozOptionType t) { return t == VozOptionType::Turbo ? VozOptionType::Binary : t; };
    return std::any_of(settings.assets.begin(), settings.assets.end(), [&](const auto& entry) {
        return entry.first == id && family(entry.second) == family(type);
    });
}

bool isWidgetOn(const SettingsFlags& settings, VozWidgetType widget) {
    const auto found = settings.widgets.find(widget);
    return found != settings.widgets.end() && found->second;
}

bool isWidgetShownFor(const SettingsFlags& settings, VozWidgetType widget, VozOptionType type,
                      const WidgetTypesLookup& descriptors) {
    const auto entry = settings.widgets.find(widget);
    if (entry != settings.widgets.end()) {
        if (!entry->second)
            return false;
        if (const auto types = descriptors ? descriptors(widget) : std::nullopt) {
            const VozOptionType asked = type == VozOptionType::Turbo ? VozOptionType::Binary : type;
            return std::find(types->begin(), types->end(), asked) != types->end();
        }
    }
    return widget == VozWidgetType::WtTradersMood && type != VozOptionType::Unknown;
}

bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) <= std::numeric_limits<double>::epsilon();
}

PresetPoint presetPointFromMilliseconds(PresetPoint point) {
    point.time = static_cast<double>(static_cast<std::int64_t>(point.time * 1000000)) / 1e9;
    return point;
}

PresetPoint presetPointToMilliseconds(PresetPoint point) {
    point.time = static_cast<double>(static_cast<std::int64_t>(point.time * 1e9)) / 1e6;
    return point;
}

std::int32_t periodPresetSeconds(std::int32_t index) {
    static constexpr std::int32_t seconds[] = {0, 60, 300, 900, 1800, 3600};
    return index >= 0 && index <= 5 ? seconds[index] : -1;
}

std::string exchangeReasonKey(std::int32_t kind) {
    switch (kind) {
    case 1:
        return "desktop.platform.rnd.buy";
    case 2:
        return "desktop.platform.rnd.sell";
    case 3:
        return "desktop.eo_order.reason.expired";
    default:
        return {};
    }
}

bool isRankedLeaderboardPosition(std::int32_t position, LeaderboardType type) {
    return position >= 0 && position < (type == LeaderboardType::Vip ? 10 : 100);
}

std::string stringOr(const json::JsonValue& object, const std::string& name, const std::string& fallback) {
    if (!object.isObject() || !object.contains(name))
        return fallback;
    const json::JsonValue& value = object.get(name);
    return value.isString() ? value.asString() : fallback;
}

} // namespace F2
