#pragma once

#include "services/registry/IService.h"
#include "services/settings/LeaderboardStoredPositionsData.h"
#include "services/settings/SectionText.h"
#include "services/settings/UserCombinedContextMenuSettingsData.h"
#include "services/settings/UserCommonSettingsData.h"
#include "services/settings/UserCustomDemoBalanceSettingsData.h"
#include "services/settings/UserDrawingsAssetConfigData.h"
#include "services/settings/UserFavAssetsSettingsData.h"
#include "services/settings/UserShortcutsSettingsData.h"
#include "services/settings/UserWelcomeSettingsData.h"
#include "services/settings/VozConfigurationCommissionData.h"
#include "services/settings/VozConfigurationGridSchemeData.h"
#include "services/settings/YearlyFeeConfigurationData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace F2::services {

// The sections whose typed records are not built yet are kept as their stored text.
using ConfigurationData = SectionText;               // "traderoom_gl"
using WelcomeSettingsData = UserWelcomeSettingsData; // "traderoom_gl_welcome"
using CommonSettingsData = UserCommonSettingsData;
using TradingSettingsData = SectionText; // "traderoom_gl_trading"
using ShortcutsSettingsData = UserShortcutsSettingsData;
using GridSchemeData = VozConfigurationGridSchemeData;
using CommissionData = VozConfigurationCommissionData;
using FavAssetsSettingsData = UserFavAssetsSettingsData;
using PrivacySettingsData = UserPrivacySettingsData;
using YearlyFeeData = YearlyFeeConfigurationData;
using LeaderboardData = LeaderboardStoredPositionsData;
using DrawingsAssetData = UserDrawingsAssetConfigData;
using ContextMenuSettingsData = UserCombinedContextMenuSettingsData;
using CustomDemoBalanceData = UserCustomDemoBalanceSettingsData;

// The trader's settings kept on the platform, one section per concern. Setters install a record and send
// nothing; a section reaches the server by its save operation, which sends it when it changed since it
// was last sent. Main thread.
class IUserSettingsService : public IService {
public:
    template <typename T> using Ptr = std::shared_ptr<const T>;
    struct RequestedSection {
        std::string name;
        std::int32_t version = 1;
    };

    virtual const std::string& clientId() const = 0;

    virtual void requestConfig(const std::string& name, std::int32_t version) = 0;
    virtual void requestConfigs(const std::vector<RequestedSection>& sections) = 0;
    // The login step: every section, once per login.
    virtual void requestAllSettings() = 0;

    // The signed-in account's entry of the local mirror.
    virtual bool saveToFile() = 0;
    virtual bool loadFromFile() = 0;

    virtual Ptr<ConfigurationData> getConfiguration() const = 0;
    virtual void setConfiguration(Ptr<ConfigurationData> record) = 0;
    virtual bool saveConfiguration() = 0;
    virtual Ptr<GridSchemeData> getConfigurationGridScheme() const = 0;
    virtual void setConfigurationGridScheme(Ptr<GridSchemeData> record) = 0;
    virtual bool saveConfigurationGridScheme() = 0;
    virtual Ptr<CommissionData> getConfigurationCommission() const = 0;
    virtual void setConfigurationCommission(Ptr<CommissionData> record) = 0;
    virtual bool saveConfigurationCommission() = 0;
    virtual Ptr<YearlyFeeData> getYearlyFeeConfiguration() const = 0;
    virtual void setYearlyFeeConfiguration(Ptr<YearlyFeeData> record) = 0;
    virtual bool saveYearlyFeeConfiguration() = 0;
    virtual void scheduleYearlyFeeConfigurationSave(std::int64_t maxDelayMs) = 0;
    virtual Ptr<LeaderboardData> getLeaderboardSettings() const = 0;
    virtual void setLeaderboardSettings(Ptr<LeaderboardData> record) = 0;
    virtual bool saveLeaderboardSettings() = 0;
    virtual Ptr<FavAssetsSettingsData> getFavAssetsSettings() const = 0;
    virtual void setFavAssetsSettings(Ptr<FavAssetsSettingsData> record) = 0;
    virtual bool saveFavAssetsSettings() = 0;
    virtual Ptr<PrivacySettingsData> getPrivacySettings() const = 0;
    virtual void setPrivacySettings(Ptr<PrivacySettingsData> record) = 0;
    virtual bool savePrivacySettings() = 0;
    virtual Ptr<WelcomeSettingsData> getWelcomeSettings() const = 0;
    virtual void setWelcomeSettings(Ptr<WelcomeSettingsData> record) = 0;
    virtual bool saveWelcomeSettings() = 0;
    virtual Ptr<CommonSettingsData> getCommonSettings() const = 0;
    virtual void setCommonSettings(Ptr<CommonSettingsData> record) = 0;
    virtual bool saveCommonSettings() = 0;
    virtual Ptr<TradingSettingsData> getTradingSettings() const = 0;
    virtual void setTradingSettings(Ptr<TradingSettingsData> record) = 0;
    virtual bool saveTradingSettings() = 0;
    virtual Ptr<ShortcutsSettingsData> getShortcutsSettings() const = 0;
    virtual void setShortcutsSettings(Ptr<ShortcutsSettingsData> record) = 0;
    virtual bool saveShortcutsSettings() = 0;
    virtual Ptr<DrawingsAssetData> getDrawingsAssetConfig(std::int32_t assetId) const = 0;
    virtual void setDrawingsAssetConfig(std::int32_t assetId, Ptr<DrawingsAssetData> record) = 0;
    virtual bool saveDrawingsAssetConfig(std::int32_t assetId) = 0;
    virtual void saveAllDrawingsAssetConfigs() = 0;
    // Makes the asset's section and asks the server for it.
    virtual void requestDrawingsAssetConfig(std::int32_t assetId) = 0;
    // Never null: an empty record is held from construction, and a null one is ignored.
    virtual Ptr<ContextMenuSettingsData> getCombinedContextMenuSettings() const = 0;
    // Replaces one menu's items; saves nothing.
    virtual void setContextMenuItems(const std::string& menuId, std::vector<ContextMenuItem> items) = 0;
    virtual Ptr<CustomDemoBalanceData> getCustomDemoBalanceSettings() const = 0;
    virtual void setCombinedContextMenuSettings(Ptr<ContextMenuSettingsData> record) = 0;
    virtual void setCustomDemoBalanceSettings(Ptr<CustomDemoBalanceData> record) = 0;
    virtual bool saveCombinedContextMenuSettings() = 0;
    virtual bool saveCustomDemoBalanceSettings() = 0;

    // The shortcuts section's names. The setter changes a held record only and saves nothing; all three do
    // nothing or are empty without a record.
    virtual void setShortcutEnabled(const std::string& name, bool enabled) = 0;
    virtual std::optional<bool> isShortcutEnabled(const std::string& name) const = 0;
    virtual std::optional<std::set<std::string>> getDisabledShortcuts() const = 0;

    // The welcome section's fields. The setters change a held record only and save nothing.
    virtual bool getHighRiskAccepted() const = 0;
    virtual void setHighRiskAccepted(bool accepted) = 0;
    virtual void setWelcomeToDoCompleteSteps(std::vector<std::int32_t> steps) = 0;
    virtual void setInsurancePopupShown(bool shown) = 0;
    virtual std::optional<bool> getHighRiskAcceptedOptional() const = 0;
    virtual std::optional<std::vector<std::int32_t>> getWelcomeToDoCompleteSteps() const = 0;

    // The grid's fields. The setters change a held record only and save nothing; the getters are empty
    // without a record.
    using Plotters = VozConfigurationGridSchemeData::Plotters;
    virtual void setGridName(std::string name) = 0;
    virtual void setGridSchemeName(std::string name) = 0;
    virtual void setGridSchemeRows(std::vector<float> rows) = 0;
    virtual void setGridSchemeColumns(std::vector<float> columns) = 0;
    virtual void setFixedNumberOfPlotters(std::int32_t count) = 0;
    virtual void setPlotters(Plotters plotters) = 0;
    virtual void setSelectedActiveId(std::int32_t id) = 0;
    virtual void setSelectedActiveType(std::string type) = 0;
    virtual std::optional<std::string> getGridName() const = 0;
    virtual std::optional<std::string> getGridSchemeName() const = 0;
    virtual std::optional<std::vector<float>> getGridSchemeRows() const = 0;
    virtual std::optional<std::vector<float>> getGridSchemeColumns() const = 0;
    virtual std::optional<std::int32_t> getFixedNumberOfPlotters() const = 0;
    virtual std::optional<Plotters> getPlotters() const = 0;
    virtual std::optional<std::int32_t> getSelectedActiveId() const = 0;
    virtual std::optional<std::string> getSelectedActiveType() const = 0;

    // Favourites and privacy. The setters change a held record only and save nothing.
    using Favorites = std::vector<std::shared_ptr<const VozFavoritOptionData>>;
    virtual std::optional<bool> isFavoriteAsset(std::int32_t assetId, VozOptionType type) const = 0;
    // Posts EventFavoritOptionChanged whenever a favourites record is held, also when nothing changed.
    virtual void setFavoriteAsset(std::int32_t assetId, VozOptionType type, bool favorite) = 0;
    virtual void setFavoriteAssets(Favorites favorites) = 0;
    virtual void setAllowShareChosenAsset(bool allow) = 0;
    virtual std::optional<Favorites> getFavoriteAssets() const = 0;
    virtual std::optional<bool> getAllowShareChosenAsset() const = 0;

    // The common section's fields. The setters change a held record only and save nothing; the getters are
    // empty without a record.
    virtual std::optional<bool> hasAlreadySettedFlag(VozConfigFlags flag) const = 0;
    virtual std::optional<std::int32_t> getLastCandle(VozOptionType type) const = 0;
    virtual std::optional<std::string> getCustomSetting(const std::string& name) const = 0;
    virtual void setCustomSetting(const std::string& name, const std::string& value) = 0;
    virtual void setLastCandle(VozOptionType type, std::int32_t value) = 0;
    virtual void setTradingLeverage(VozOptionType type, std::int32_t leverage) = 0;
    // Most recent first, at most 12.
    virtual void addFavoriteEmoji(std::int32_t code) = 0;
    // Both post EventConfigFlagChanged whenever a record is held.
    virtual void addAlreadySettedFlag(VozConfigFlags flag) = 0;
    virtual void removeAlreadySettedFlag(VozConfigFlags flag) = 0;
    virtual void setLeftPanelButtonsStates(const std::vector<LeftPanelButtonState>& states) = 0;
    // Engaged also without a record (then empty).
    virtual std::optional<std::vector<LeftPanelButtonState>> getLeftPanelButtonsStates() const = 0;
    virtual void setBalanceId(std::int64_t value) = 0;
    virtual void setTheme(std::string value) = 0;
    virtual void setBlitzPromoHidden(bool value) = 0;
    virtual void setSoundDisabled(bool value) = 0;
    virtual void setOpenedLeftPanelSections(std::string value) = 0;
    virtual void setPlotCandleWidthAutoChanged(bool value) = 0;
    virtual void setAssetSortConfig(std::map<std::string, VozAssetSortType> value) = 0;
    virtual void setLastSelectedActiveCategory(std::string value) = 0;
    virtual void setCustomSettings(std::map<std::string, std::string> value) = 0;
    virtual void setPosDashedLineVisible(bool value) = 0;
    virtual void setNotAutoSelectClosestStrike(bool value) = 0;
    virtual void setNewOptionInCurrentTab(bool value) = 0;
    virtual void setShowClosedDealPopup(bool value) = 0;
    virtual void setHideBalance(bool value) = 0;
    virtual void setShowBidAskOnPlot(bool value) = 0;
    virtual void setShowBgMap(bool value) = 0;
    virtual void setShowDottedOptionLine(bool value) = 0;
    virtual void setHideChangePositionNotification(bool value) = 0;
    virtual void setShowOptionAmountOnPlot(bool value) = 0;
    virtual void setNotHideAllStrike(bool value) = 0;
    virtual void setTradingLeverages(std::map<std::string, std::int32_t> value) = 0;
    virtual void setFavoriteEmoji(std::vector<std::int32_t> value) = 0;
    virtual void setPortfolioWithoutInvestment(bool value) = 0;
    virtual void setAlreadySettedFlags(std::set<VozConfigFlags> value) = 0;
    virtual void setLastCandles(std::map<VozOptionType, std::int32_t> value) = 0;
    virtual void setShowAlertsNotification(bool value) = 0;
    virtual void setSelectedMarketAnalysisTab(MarketAnalysisTab value) = 0;
    virtual void setMarginBalanceWasUsed(bool value) = 0;
    virtual void setMarginBannerWasClosed(bool value) = 0;
    virtual void setMarginPlotTypeWasChanged(bool value) = 0;
    virtual void setPortfolioHidden(bool value) = 0;
    virtual void setPortfolioWasHiddenOnce(bool value) = 0;
    virtual void setLastSlowBrowserNotifyDate(std::int64_t value) = 0;
    virtual std::optional<std::int64_t> getBalanceId() const = 0;
    virtual std::optional<std::string> getTheme() const = 0;
    virtual std::optional<bool> isSoundDisabled() const = 0;
    virtual std::optional<std::string> getOpenedLeftPanelSections() const = 0;
    virtual std::optional<bool> isPlotCandleWidthAutoChanged() const = 0;
    virtual std::optional<std::map<std::string, VozAssetSortType>> getAssetSortConfig() const = 0;
    virtual std::optional<std::string> getLastSelectedActiveCategory() const = 0;
    virtual std::optional<std::map<std::string, std::string>> getCustomSettings() const = 0;
    virtual std::optional<bool> isPosDashedLineVisible() const = 0;
    virtual std::optional<bool> getNotAutoSelectClosestStrike() const = 0;
    virtual std::optional<bool> isNewOptionInCurrentTab() const = 0;
    virtual std::optional<bool> isShowClosedDealPopup() const = 0;
    virtual std::optional<bool> isShowPendingOption() const = 0;
    virtual std::optional<bool> isHideBalance() const = 0;
    virtual std::optional<bool> isShowBidAskOnPlot() const = 0;
    virtual std::optional<bool> isShowBgMap() const = 0;
    virtual std::optional<bool> isShowDottedOptionLine() const = 0;
    virtual std::optional<bool> isHideChangePositionNotification() const = 0;
    virtual std::optional<bool> isShowOptionAmountOnPlot() const = 0;
    virtual std::optional<bool> getNotHideAllStrike() const = 0;
    virtual std::optional<std::map<std::string, std::int32_t>> getTradingLeverages() const = 0;
    virtual std::optional<std::vector<std::int32_t>> getFavoriteEmoji() const = 0;
    virtual std::optional<bool> getPortfolioWithoutInvestment() const = 0;
    virtual std::optional<std::set<VozConfigFlags>> getAlreadySettedFlags() const = 0;
    virtual std::optional<std::map<VozOptionType, std::int32_t>> getLastCandles() const = 0;
    virtual std::optional<bool> isShowAlertsNotification() const = 0;
    virtual std::optional<MarketAnalysisTab> getSelectedMarketAnalysisTab() const = 0;
};

} // namespace F2::services
