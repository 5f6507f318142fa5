#pragma once

#include "services/model/VozOptionType.h"
#include "services/wsapi/VozAnalyticEvent.h"

#include <cstdint>
#include <string>

namespace F2 {

class UIElement;

// The analytics events that are sent from beside the event type rather than where the action happens:
// the asset profiles' and the trade room's asset actions, the economic calendar, the automatic close,
// shown durations and the start-up and login checkpoints. An instrument type of 0 means "none given".
class AnalyticsSenders {
public:
    // Shown durations below this are not reported.
    static constexpr std::int64_t kMinShownMs = 200;

    // Event of `kind` and `name` with the asset block ("asset_id", "balance_type") and, when given, the
    // instrument type; sent at once.
    static void sendAssetEvent(VozOptionType type, std::int32_t assetId, AnalyticEventKind kind,
                               const std::string& name);
    static void sendAssetButtonEvent(VozOptionType type, std::int32_t assetId, const std::string& name) {
        sendAssetEvent(type, assetId, AnalyticEventKind::ButtonPressed, name);
    }
    // The same with the number as the event's value.
    static void sendAssetValueEvent(VozOptionType type, std::int32_t assetId, AnalyticEventKind kind,
                                    const std::string& name, double value);

    // "asset-profile-large_show": popup served, with the duration.
    static void sendAssetProfileLargeShown(VozOptionType type, std::int32_t assetId, double value,
                                           std::int64_t durationMs);
    // "asset-profile-large_news-click" and "-like": the news id and its rank.
    static void sendAssetProfileLargeNews(VozOptionType type, std::int32_t assetId, const std::string& action,
                                          const std::string& newsId, std::int32_t rank);
    // "options_asset_selector-notify-click": the instrument type always, "close_flg".
    static void sendAssetSelectorNotifyClick(VozOptionType type, std::int32_t assetId, bool close);
    // "asset-profile_show", "asset-profile_full" and "asset-profile_open-asset" carry the source.
    static void sendAssetProfileShown(VozOptionType type, std::int32_t assetId, std::int64_t durationMs,
                                      std::int32_t source);
    static void sendAssetProfileFull(VozOptionType type, std::int32_t assetId, double value,
                                     std::int32_t source);
    static void sendAssetProfileOpenAsset(VozOptionType type, std::int32_t assetId, std::int32_t source);
    // "traderoom_autoclose-remove-limit", or "...-after-open" once a deal is open.
    static void sendAutocloseRemoveLimit(VozOptionType type, std::int32_t assetId, bool afterOpen);
    // "chart_lines" with the drawing's line-type text.
    static void sendChartLines(std::int32_t lineType);

    // The chart's indicator list and vertical scale, debounced: the last call of a burst is sent once,
    // on the first throttle tick after the quiet interval. The three indicator-list events share one
    // key, so any of them replaces another that is still pending.
    static void sendIndicatorsAdded(std::uint32_t count);
    static void sendIndicatorsCategory(std::int64_t value, std::uint32_t count);
    static void sendIndicatorsSearch(std::int64_t value, std::uint32_t total, std::uint32_t category);
    static void sendChartScaleVertical(VozOptionType type, double value);
    static constexpr std::uint32_t kIndicatorListKey = 2;
    static constexpr std::uint32_t kScaleKey = 10;

    // "chart_indicators": remembers the indicator as the last chosen one and reports it when the
    // indicator templates know it. A category of -1 is left out.
    static void sendChartIndicatorChosen(std::int64_t categoryId, std::int64_t indicatorId);
    // The indicator settings dialog, about the last chosen indicator and category.
    static void sendIndicatorSettingsBasic();
    static void sendIndicatorSettingsOther();
    static void sendIndicatorSettingBasicChange(const std::string& setting, const std::string& value);
    static void sendIndicatorSettingChange(const std::string& setting, const std::string& value);
    static constexpr const char* kLastIndicatorKey = "_LAST_CHOOSED_INDICATOR";
    static constexpr const char* kLastCategoryKey = "_LAST_CATEGORY_CHOOSED";

    // The economic calendar's events, filled in place for the caller to send.
    static void makeEconomicCalendarClickActive(VozAnalyticEvent& event, std::int32_t assetId);
    static void makeEconomicCalendarShow(VozAnalyticEvent& event);
    static void makeEconomicCalendarShowContent(VozAnalyticEvent& event, std::int64_t newsId);

    // Shown durations (popup served), from kMinShownMs on.
    static void sendTimedEvent(const std::string& name, std::int64_t durationMs);
    static void sendTimedAssetEvent(const std::string& name, std::int64_t durationMs, VozOptionType type,
                                    std::int32_t assetId);
    // Each shown duration the element reports is sent as sendTimedAssetEvent sends it.
    static void trackShownDuration(VozOptionType type, std::int32_t assetId, UIElement& element,
                                   const std::string& name);

    // Checkpoints: "launch" (at start-up, which also sets the base), "login", "register", "social",
    // "traderoom", "welcome"; their duration counts from the base.
    static void setCheckpointBase(std::int64_t ms);
    static void sendCheckpoint(const std::string& name);
    static void sendLaunchCheckpoint(std::int64_t startMs);
};

} // namespace F2
