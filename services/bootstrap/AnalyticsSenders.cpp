#include "services/bootstrap/AnalyticsSenders.h"

#include "services/model/EnumerationNames.h"
#include "services/model/WireNameTable.h"

#include <atomic>

namespace F2 {
namespace {

std::atomic<std::int64_t> checkpointBase{0};

VozAnalyticEvent assetEvent(VozOptionType type, std::int32_t assetId, AnalyticEventKind kind,
                            const std::string& name) {
    VozAnalyticEvent event(kind, name);
    event.setAssetId(assetId);
    if (type != VozOptionType{})
        event.setInstrumentType(type);
    return event;
}

void sendCheckpointAt(const std::string& name, std::int64_t clientMs) {
    VozAnalyticEvent event(AnalyticEventKind::System, "checkpoint");
    event.setClientTime(clientMs);
    event.addStringParam("name", name);
    event.addIntParam("stamp", clientMs);
    const std::int64_t since = clientMs - checkpointBase.load();
    event.setDuration(since > 0 ? since : 0);
    sendAnalyticEvent(event, false, true);
}

} // namespace

void AnalyticsSenders::sendAssetEvent(VozOptionType type, std::int32_t assetId, AnalyticEventKind kind,
                                      const std::string& name) {
    sendAnalyticEvent(assetEvent(type, assetId, kind, name));
}

void AnalyticsSenders::sendAssetValueEvent(VozOptionType type, std::int32_t assetId, AnalyticEventKind kind,
                                           const std::string& name, double value) {
    VozAnalyticEvent event = assetEvent(type, assetId, kind, name);
    event.value = json::JsonValue(value);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendAssetProfileLargeShown(VozOptionType type, std::int32_t assetId, double value,
                                                  std::int64_t durationMs) {
    VozAnalyticEvent event =
        assetEvent(type, assetId, AnalyticEventKind::PopupServed, "asset-profile-large_show");
    event.value = json::JsonValue(value);
    event.setDuration(durationMs);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendAssetProfileLargeNews(VozOptionType type, std::int32_t assetId,
                                                 const std::string& action, const std::string& newsId,
                                                 std::int32_t rank) {
    VozAnalyticEvent event =
        assetEvent(type, assetId, AnalyticEventKind::ButtonPressed, "asset-profile-large_news-" + action);
    event.addStringParam("news_id", newsId);
    event.addInt32Param("rank", rank);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendAssetSelectorNotifyClick(VozOptionType type, std::int32_t assetId, bool close) {
    VozAnalyticEvent event(AnalyticEventKind::ButtonPressed, "options_asset_selector-notify-click");
    event.setAssetId(assetId);
    event.setInstrumentType(type);
    event.addStringParam("close_flg", close ? "true" : "false");
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendAssetProfileShown(VozOptionType type, std::int32_t assetId,
                                             std::int64_t durationMs, std::int32_t source) {
    VozAnalyticEvent event = assetEvent(type, assetId, AnalyticEventKind::PopupServed, "asset-profile_show");
    event.setDuration(durationMs);
    event.addInt32Param("source", source);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendAssetProfileFull(VozOptionType type, std::int32_t assetId, double value,
                                            std::int32_t source) {
    VozAnalyticEvent event =
        assetEvent(type, assetId, AnalyticEventKind::ButtonPressed, "asset-profile_full");
    event.value = json::JsonValue(value);
    event.addInt32Param("source", source);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendAssetProfileOpenAsset(VozOptionType type, std::int32_t assetId,
                                                 std::int32_t source) {
    VozAnalyticEvent event =
        assetEvent(type, assetId, AnalyticEventKind::ButtonPressed, "asset-profile_open-asset");
    event.addInt32Param("source", source);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendAutocloseRemoveLimit(VozOptionType type, std::int32_t assetId, bool afterOpen) {
    VozAnalyticEvent event(AnalyticEventKind::ButtonPressed,
                           afterOpen ? "traderoom_autoclose-remove-limit-after-open"
                                     : "traderoom_autoclose-remove-limit");
    event.setInstrumentType(type);
    event.setAssetId(assetId);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendChartLines(std::int32_t lineType) {
    VozAnalyticEvent event(AnalyticEventKind::ButtonPressed, "chart_lines");
    event.addStringParam("line_type", wireNameOf(drawingLineTypeNames(), lineType));
    sendAnalyticEvent(event);
}

void AnalyticsSenders::makeEconomicCalendarClickActive(VozAnalyticEvent& event, std::int32_t assetId) {
    event = VozAnalyticEvent(AnalyticEventKind::ButtonPressed, "economic-calendar_click-active");
    event.setAssetId(assetId);
}

void AnalyticsSenders::makeEconomicCalendarShow(VozAnalyticEvent& event) {
    event = VozAnalyticEvent(AnalyticEventKind::ScreenOpened, "economic-calendar_show");
}

void AnalyticsSenders::makeEconomicCalendarShowContent(VozAnalyticEvent& event, std::int64_t newsId) {
    event = VozAnalyticEvent(AnalyticEventKind::ScreenOpened, "economic-calendar_show-content");
    event.addIntParam("news_id", newsId);
}

void AnalyticsSenders::sendTimedEvent(const std::string& name, std::int64_t durationMs) {
    if (durationMs < kMinShownMs)
        return;
    VozAnalyticEvent event(AnalyticEventKind::PopupServed, name);
    event.setDuration(durationMs);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendTimedAssetEvent(const std::string& name, std::int64_t durationMs,
                                           VozOptionType type, std::int32_t assetId) {
    if (durationMs < kMinShownMs)
        return;
    VozAnalyticEvent event(AnalyticEventKind::PopupServed, name);
    event.setDuration(durationMs);
    event.setInstrumentType(type);
    event.setAssetId(assetId);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::setCheckpointBase(std::int64_t ms) {
    checkpointBase.store(ms);
}

void AnalyticsSenders::sendCheckpoint(const std::string& name) {
    sendCheckpointAt(name, clientTimeMillis());
}

void AnalyticsSenders::sendLaunchCheckpoint(std::int64_t startMs) {
    setCheckpointBase(startMs);
    sendCheckpointAt("launch", startMs);
}

} // namespace F2
