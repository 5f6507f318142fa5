#include "services/bootstrap/AnalyticsSenders.h"

#include "engine/text/KeyedThrottle.h"
#include "engine/ui/element/UIElement.h"
#include "services/model/EnumerationNames.h"
#include "services/model/IFeaturesService.h"
#include "services/model/ITechInstrumentsService.h"
#include "services/model/SessionState.h"
#include "services/model/WireNameTable.h"
#include "services/registry/ServiceRegistry.h"

#include <atomic>
#include <functional>
#include <optional>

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

// The delay of the debounced events.
void debounce(std::uint32_t key, std::int64_t intervalMs, std::function<void()> send) {
    throttleByKeyRestart(key, intervalMs, std::move(send), false);
}

std::int64_t lastChosenIndicator() {
    return SessionState::getValue(AnalyticsSenders::kLastIndicatorKey).toInt64(0);
}

std::optional<services::TechInstrumentInfo> findIndicator(std::int64_t indicatorId) {
    const auto* templates = services::getService<services::ITechInstrumentsService>();
    services::TechInstrumentInfo info;
    if (!templates || !templates->findIndicator(indicatorId, info))
        return std::nullopt;
    return info;
}

// The last chosen indicator's type and id, when the templates know it.
void addLastIndicator(VozAnalyticEvent& event) {
    const std::int64_t id = lastChosenIndicator();
    if (const auto info = findIndicator(id)) {
        event.addStringParam("indicator_type", info->type);
        event.addIntParam("indicator_id", id);
    }
}

VozAnalyticEvent settingsEvent(AnalyticEventKind kind, const std::string& name) {
    VozAnalyticEvent event(kind, name);
    event.value = json::JsonValue(SessionState::getValue(AnalyticsSenders::kLastCategoryKey).toDouble(0));
    addLastIndicator(event);
    return event;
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

void AnalyticsSenders::sendIndicatorsAdded(std::uint32_t count) {
    debounce(kIndicatorListKey, 2000, [count] {
        VozAnalyticEvent event(AnalyticEventKind::ButtonPressed, "chart_indicators-added");
        event.value = json::JsonValue(count);
        AnalyticEvent::addProperty(event.properties, "indicators_count", count);
        sendAnalyticEvent(event);
    });
}

void AnalyticsSenders::sendIndicatorsCategory(std::int64_t value, std::uint32_t count) {
    debounce(kIndicatorListKey, 3000, [value, count] {
        VozAnalyticEvent event(AnalyticEventKind::ButtonPressed, "chart_indicators-category");
        event.value = json::JsonValue(static_cast<long long>(value));
        AnalyticEvent::addProperty(event.properties, "indicators_count", count);
        sendAnalyticEvent(event);
    });
}

void AnalyticsSenders::sendIndicatorsSearch(std::int64_t value, std::uint32_t total, std::uint32_t category) {
    debounce(kIndicatorListKey, 3000, [value, total, category] {
        VozAnalyticEvent event(AnalyticEventKind::TextChanged, "chart_indicators-search");
        event.value = json::JsonValue(static_cast<long long>(value));
        AnalyticEvent::addProperty(event.properties, "total", total);
        AnalyticEvent::addProperty(event.properties, "category", category);
        sendAnalyticEvent(event);
    });
}

void AnalyticsSenders::sendChartScaleVertical(VozOptionType type, double value) {
    debounce(kScaleKey, 2000, [type, value] {
        VozAnalyticEvent event(AnalyticEventKind::ButtonPressed, "chart_chart-scale-vertical", value);
        event.setInstrumentType(type);
        sendAnalyticEvent(event);
    });
}

void AnalyticsSenders::sendChartIndicatorChosen(std::int64_t categoryId, std::int64_t indicatorId) {
    SessionState::setValue(kLastIndicatorKey, json::JsonValue(static_cast<long long>(indicatorId)));
    const auto info = findIndicator(indicatorId);
    if (!info)
        return;
    VozAnalyticEvent event(AnalyticEventKind::ButtonPressed, "chart_indicators");
    if (categoryId != -1)
        event.addIntParam("category_id", categoryId);
    event.addIntParam("indicator_id", indicatorId);
    if (!info->type.empty())
        event.addStringParam("indicator_type", info->type);
    AnalyticEvent::addProperty(event.properties, "new_style", isFeatureEnabled("script-indicators"));
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendIndicatorSettingsBasic() {
    sendAnalyticEvent(settingsEvent(AnalyticEventKind::ButtonPressed, "chart_indicators-settings-basic"));
}

void AnalyticsSenders::sendIndicatorSettingsOther() {
    sendAnalyticEvent(settingsEvent(AnalyticEventKind::ButtonPressed, "chart_indicators-settings-other"));
}

void AnalyticsSenders::sendIndicatorSettingBasicChange(const std::string& setting, const std::string& value) {
    VozAnalyticEvent event =
        settingsEvent(AnalyticEventKind::ControlSwitched, "chart_indicators-settings-basic-change");
    event.addStringParam("setting", setting);
    event.addStringParam("value", value);
    sendAnalyticEvent(event);
}

void AnalyticsSenders::sendIndicatorSettingChange(const std::string& setting, const std::string& value) {
    VozAnalyticEvent event(AnalyticEventKind::ControlSwitched, "chart_indicators-settings-change");
    event.addStringParam("new_style", isFeatureEnabled("script-indicators") ? "true" : "false");
    addLastIndicator(event);
    event.addStringParam("setting", setting);
    event.addStringParam("value", value);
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

void AnalyticsSenders::trackShownDuration(VozOptionType type, std::int32_t assetId, UIElement& element,
                                          const std::string& name) {
    element.tooltip().shownCallback = [type, assetId, name](std::int64_t shownMs) {
        sendTimedAssetEvent(name, shownMs, type, assetId);
    };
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
