#pragma once

#include "engine/base/MVMessageSubscriber.h"
#include "engine/ui/traderoom/IUserSettingsStore.h"
#include "services/cache/CommissionEvents.h"
#include "services/settings/IUserSettingsService.h"
#include "services/settings/UserSettingsServiceImpl.h"
#include "services/wsapi/Message.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2::services {

class UserSettingsService final : public IUserSettingsService {
public:
    static constexpr const char* kMirrorFile = "settings.cfg";
    // The signed-in account's id; none while nobody is signed in.
    using UserIdSource = std::function<std::optional<std::int64_t>()>;

    // Without a source the account is the model's signed-in user.
    explicit UserSettingsService(UserIdSource users = {});
    ~UserSettingsService() override;

    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "UserSettingsService"; }
    bool start(ServiceRegistry& registry) override;
    void stop() override {}
    void* query(ContractId contract) override;

    const std::string& clientId() const override { return clientId_; }

    void requestConfig(const std::string& name, std::int32_t version) override;
    void requestConfigs(const std::vector<RequestedSection>& sections) override;
    void requestAllSettings() override;
    bool saveToFile() override;
    bool loadFromFile() override;

    // Reads an answer of "get-user-settings" (or a mirror entry) and installs every section in it; false
    // when it is not an object with a "configs" array. `found` receives the names it held.
    bool parseRequestedSettings(const std::string& text, std::set<std::string>* found = nullptr);
    // The default record of the sections that have one; nothing for the others.
    void installSectionDefaults(const std::string& name);
    // The folder of the local mirror, with a trailing "/"; the data folder unless set.
    void setMirrorFolder(std::string folder) { m_mirrorFolder = std::move(folder); }
    std::string mirrorPath() const;
    bool settingsLoaded() const { return m_settingsLoaded; }
    // The answer of the login step's request (the names it asked for): installs it and mirrors it, or
    // restores the account's mirror, or logs the user out.
    void onLoginStepSettingsAnswer(const wsapi::Message& answer, const std::vector<std::string>& requested);

    Ptr<ConfigurationData> getConfiguration() const override { return traderoomGl.get(); }
    void setConfiguration(Ptr<ConfigurationData> r) override { traderoomGl.set(std::move(r)); }
    bool saveConfiguration() override { return traderoomGl.saveIfChanged(); }
    Ptr<GridSchemeData> getConfigurationGridScheme() const override { return traderoomGlGrid.get(); }
    void setConfigurationGridScheme(Ptr<GridSchemeData> r) override { traderoomGlGrid.set(std::move(r)); }
    bool saveConfigurationGridScheme() override { return traderoomGlGrid.saveIfChanged(); }
    Ptr<CommissionData> getConfigurationCommission() const override { return traderoomGlCommissions.get(); }
    void setConfigurationCommission(Ptr<CommissionData> r) override {
        traderoomGlCommissions.set(std::move(r));
    }
    bool saveConfigurationCommission() override { return traderoomGlCommissions.saveIfChanged(); }
    Ptr<YearlyFeeData> getYearlyFeeConfiguration() const override { return yearlyFee.get(); }
    void setYearlyFeeConfiguration(Ptr<YearlyFeeData> r) override { yearlyFee.set(std::move(r)); }
    bool saveYearlyFeeConfiguration() override { return yearlyFee.saveIfChanged(); }
    void scheduleYearlyFeeConfigurationSave(std::int64_t maxDelayMs) override {
        yearlyFee.scheduleSave(maxDelayMs);
    }
    Ptr<LeaderboardData> getLeaderboardSettings() const override { return leaderboard.get(); }
    void setLeaderboardSettings(Ptr<LeaderboardData> r) override { leaderboard.set(std::move(r)); }
    bool saveLeaderboardSettings() override { return leaderboard.saveIfChanged(); }
    Ptr<FavAssetsSettingsData> getFavAssetsSettings() const override { return traderoomFavAssets.get(); }
    void setFavAssetsSettings(Ptr<FavAssetsSettingsData> r) override { traderoomFavAssets.set(std::move(r)); }
    bool saveFavAssetsSettings() override { return traderoomFavAssets.saveIfChanged(); }
    Ptr<PrivacySettingsData> getPrivacySettings() const override { return privacySettings.get(); }
    void setPrivacySettings(Ptr<PrivacySettingsData> r) override { privacySettings.set(std::move(r)); }
    bool savePrivacySettings() override { return privacySettings.saveIfChanged(); }
    Ptr<WelcomeSettingsData> getWelcomeSettings() const override { return traderoomGlWelcome.get(); }
    void setWelcomeSettings(Ptr<WelcomeSettingsData> r) override { traderoomGlWelcome.set(std::move(r)); }
    bool saveWelcomeSettings() override { return traderoomGlWelcome.saveIfChanged(); }
    Ptr<CommonSettingsData> getCommonSettings() const override { return traderoomGlCommon.get(); }
    void setCommonSettings(Ptr<CommonSettingsData> r) override { traderoomGlCommon.set(std::move(r)); }
    bool saveCommonSettings() override { return traderoomGlCommon.saveIfChanged(); }
    Ptr<TradingSettingsData> getTradingSettings() const override { return traderoomGlTrading.get(); }
    void setTradingSettings(Ptr<TradingSettingsData> r) override { traderoomGlTrading.set(std::move(r)); }
    bool saveTradingSettings() override { return traderoomGlTrading.saveIfChanged(); }
    Ptr<ShortcutsSettingsData> getShortcutsSettings() const override { return traderoomGlShortcuts.get(); }
    void setShortcutsSettings(Ptr<ShortcutsSettingsData> r) override {
        traderoomGlShortcuts.set(std::move(r));
    }
    bool saveShortcutsSettings() override { return traderoomGlShortcuts.saveIfChanged(); }
    Ptr<DrawingsAssetData> getDrawingsAssetConfig(std::int32_t assetId) const override;
    void setDrawingsAssetConfig(std::int32_t assetId, Ptr<DrawingsAssetData> record) override;
    bool saveDrawingsAssetConfig(std::int32_t assetId) override;
    void saveAllDrawingsAssetConfigs() override;
    void requestDrawingsAssetConfig(std::int32_t assetId) override;
    Ptr<ContextMenuSettingsData> getCombinedContextMenuSettings() const override {
        return contextMenuCombined.get();
    }
    Ptr<CustomDemoBalanceData> getCustomDemoBalanceSettings() const override {
        return customDemoBalance.get();
    }
    void setCombinedContextMenuSettings(Ptr<ContextMenuSettingsData> r) override {
        if (r)
            contextMenuCombined.set(std::move(r));
    }
    void setContextMenuItems(const std::string& menuId, std::vector<ContextMenuItem> items) override;
    void setCustomDemoBalanceSettings(Ptr<CustomDemoBalanceData> r) override {
        if (r)
            customDemoBalance.set(std::move(r));
    }
    bool saveCombinedContextMenuSettings() override { return contextMenuCombined.saveIfChanged(); }
    bool saveCustomDemoBalanceSettings() override { return customDemoBalance.saveIfChanged(); }
    void setShortcutEnabled(const std::string& name, bool enabled) override;
    std::optional<bool> isShortcutEnabled(const std::string& name) const override;
    std::optional<std::set<std::string>> getDisabledShortcuts() const override;

    bool getHighRiskAccepted() const override;
    void setHighRiskAccepted(bool accepted) override;
    void setWelcomeToDoCompleteSteps(std::vector<std::int32_t> steps) override;
    void setInsurancePopupShown(bool shown) override;
    std::optional<bool> getHighRiskAcceptedOptional() const override;
    std::optional<std::vector<std::int32_t>> getWelcomeToDoCompleteSteps() const override;

    void setGridName(std::string name) override;
    void setGridSchemeName(std::string name) override;
    void setGridSchemeRows(std::vector<float> rows) override;
    void setGridSchemeColumns(std::vector<float> columns) override;
    void setFixedNumberOfPlotters(std::int32_t count) override;
    void setPlotters(Plotters plotters) override;
    void setSelectedActiveId(std::int32_t id) override;
    void setSelectedActiveType(std::string type) override;
    std::optional<std::string> getGridName() const override { return gridField(&GridSchemeData::name); }
    std::optional<std::string> getGridSchemeName() const override {
        return gridField(&GridSchemeData::gridSchemeName);
    }
    std::optional<std::vector<float>> getGridSchemeRows() const override {
        return gridField(&GridSchemeData::gridSchemeRows);
    }
    std::optional<std::vector<float>> getGridSchemeColumns() const override {
        return gridField(&GridSchemeData::gridSchemeColumns);
    }
    std::optional<std::int32_t> getFixedNumberOfPlotters() const override {
        return gridField(&GridSchemeData::fixedNumberOfPlotters);
    }
    std::optional<Plotters> getPlotters() const override { return gridField(&GridSchemeData::plotters); }
    std::optional<std::int32_t> getSelectedActiveId() const override {
        return gridField(&GridSchemeData::selectedActiveId);
    }
    std::optional<std::string> getSelectedActiveType() const override {
        return gridField(&GridSchemeData::selectedActiveType);
    }

    std::optional<bool> hasAlreadySettedFlag(VozConfigFlags flag) const override;
    std::optional<std::int32_t> getLastCandle(VozOptionType type) const override;
    std::optional<std::string> getCustomSetting(const std::string& name) const override;
    void setCustomSetting(const std::string& name, const std::string& value) override;
    void setLastCandle(VozOptionType type, std::int32_t value) override;
    void setTradingLeverage(VozOptionType type, std::int32_t leverage) override;
    void addFavoriteEmoji(std::int32_t code) override;
    void addAlreadySettedFlag(VozConfigFlags flag) override;
    void removeAlreadySettedFlag(VozConfigFlags flag) override;
    void setLeftPanelButtonsStates(const std::vector<LeftPanelButtonState>& states) override;
    std::optional<std::vector<LeftPanelButtonState>> getLeftPanelButtonsStates() const override;
    void setBalanceId(std::int64_t value) override {
        setCommonField(&CommonSettingsData::balanceId, std::move(value));
    }
    void setTheme(std::string value) override {
        setCommonField(&CommonSettingsData::theme, std::move(value));
    }
    void setBlitzPromoHidden(bool value) override {
        setCommonField(&CommonSettingsData::isBlitzPromoHidden, std::move(value));
    }
    void setSoundDisabled(bool value) override {
        setCommonField(&CommonSettingsData::isSoundDisabled, std::move(value));
    }
    void setOpenedLeftPanelSections(std::string value) override {
        setCommonField(&CommonSettingsData::openedLeftPanelSections, std::move(value));
    }
    void setPlotCandleWidthAutoChanged(bool value) override {
        setCommonField(&CommonSettingsData::isPlotCandleWidthAutoChanged, std::move(value));
    }
    void setAssetSortConfig(std::map<std::string, VozAssetSortType> value) override {
        setCommonField(&CommonSettingsData::assetSortConfig, std::move(value));
    }
    void setLastSelectedActiveCategory(std::string value) override {
        setCommonField(&CommonSettingsData::lastSelectedActiveCategory, std::move(value));
    }
    void setCustomSettings(std::map<std::string, std::string> value) override {
        setCommonField(&CommonSettingsData::customSettings, std::move(value));
    }
    void setPosDashedLineVisible(bool value) override {
        setCommonField(&CommonSettingsData::isPosDashedLineVisible, std::move(value));
    }
    void setNotAutoSelectClosestStrike(bool value) override {
        setCommonField(&CommonSettingsData::notAutoSelectClosestStrike, std::move(value));
    }
    void setNewOptionInCurrentTab(bool value) override {
        setCommonField(&CommonSettingsData::isNewOptionInCurrentTab, std::move(value));
    }
    void setShowClosedDealPopup(bool value) override {
        setCommonField(&CommonSettingsData::isShowClosedDealPopup, std::move(value));
    }
    void setHideBalance(bool value) override {
        setCommonField(&CommonSettingsData::isHideBalance, std::move(value));
    }
    void setShowBidAskOnPlot(bool value) override {
        setCommonField(&CommonSettingsData::isShowBidAskOnPlot, std::move(value));
    }
    void setShowBgMap(bool value) override {
        setCommonField(&CommonSettingsData::isShowBgMap, std::move(value));
    }
    void setShowDottedOptionLine(bool value) override {
        setCommonField(&CommonSettingsData::isShowDottedOptionLine, std::move(value));
    }
    void setHideChangePositionNotification(bool value) override {
        setCommonField(&CommonSettingsData::isHideChangePositionNotification, std::move(value));
    }
    void setShowOptionAmountOnPlot(bool value) override {
        setCommonField(&CommonSettingsData::isShowOptionAmountOnPlot, std::move(value));
    }
    void setNotHideAllStrike(bool value) override {
        setCommonField(&CommonSettingsData::notHideAllStrike, std::move(value));
    }
    void setTradingLeverages(std::map<std::string, std::int32_t> value) override {
        setCommonField(&CommonSettingsData::tradingLeverages, std::move(value));
    }
    void setFavoriteEmoji(std::vector<std::int32_t> value) override {
        setCommonField(&CommonSettingsData::favoriteEmoji, std::move(value));
    }
    void setPortfolioWithoutInvestment(bool value) override {
        setCommonField(&CommonSettingsData::portfolioWithoutInvestment, std::move(value));
    }
    void setAlreadySettedFlags(std::set<VozConfigFlags> value) override {
        setCommonField(&CommonSettingsData::alreadySettedFlags, std::move(value));
    }
    void setLastCandles(std::map<VozOptionType, std::int32_t> value) override {
        setCommonField(&CommonSettingsData::lastCandles, std::move(value));
    }
    void setShowAlertsNotification(bool value) override {
        setCommonField(&CommonSettingsData::isShowAlertsNotification, std::move(value));
    }
    void setSelectedMarketAnalysisTab(MarketAnalysisTab value) override {
        setCommonField(&CommonSettingsData::selectedMarketAnalysisTab, std::move(value));
    }
    void setMarginBalanceWasUsed(bool value) override {
        setCommonField(&CommonSettingsData::marginBalanceWasUsed, std::move(value));
    }
    void setMarginBannerWasClosed(bool value) override {
        setCommonField(&CommonSettingsData::marginBannerWasClosed, std::move(value));
    }
    void setMarginPlotTypeWasChanged(bool value) override {
        setCommonField(&CommonSettingsData::marginPlotTypeWasChanged, std::move(value));
    }
    void setPortfolioHidden(bool value) override {
        setCommonField(&CommonSettingsData::isPortfolioHidden, std::move(value));
    }
    void setPortfolioWasHiddenOnce(bool value) override {
        setCommonField(&CommonSettingsData::portfolioWasHiddenOnce, std::move(value));
    }
    void setLastSlowBrowserNotifyDate(std::int64_t value) override {
        setCommonField(&CommonSettingsData::lastSlowBrowserNotifyDate, std::move(value));
    }
    std::optional<std::int64_t> getBalanceId() const override {
        return commonField(&CommonSettingsData::balanceId);
    }
    std::optional<std::string> getTheme() const override { return commonField(&CommonSettingsData::theme); }
    std::optional<bool> isSoundDisabled() const override {
        return commonField(&CommonSettingsData::isSoundDisabled);
    }
    std::optional<std::string> getOpenedLeftPanelSections() const override {
        return commonField(&CommonSettingsData::openedLeftPanelSections);
    }
    std::optional<bool> isPlotCandleWidthAutoChanged() const override {
        return commonField(&CommonSettingsData::isPlotCandleWidthAutoChanged);
    }
    std::optional<std::map<std::string, VozAssetSortType>> getAssetSortConfig() const override {
        return commonField(&CommonSettingsData::assetSortConfig);
    }
    std::optional<std::string> getLastSelectedActiveCategory() const override {
        return commonField(&CommonSettingsData::lastSelectedActiveCategory);
    }
    std::optional<std::map<std::string, std::string>> getCustomSettings() const override {
        return commonField(&CommonSettingsData::customSettings);
    }
    std::optional<bool> isPosDashedLineVisible() const override {
        return commonField(&CommonSettingsData::isPosDashedLineVisible);
    }
    std::optional<bool> getNotAutoSelectClosestStrike() const override {
        return commonField(&CommonSettingsData::notAutoSelectClosestStrike);
    }
    std::optional<bool> isNewOptionInCurrentTab() const override {
        return commonField(&CommonSettingsData::isNewOptionInCurrentTab);
    }
    std::optional<bool> isShowClosedDealPopup() const override {
        return commonField(&CommonSettingsData::isShowClosedDealPopup);
    }
    std::optional<bool> isShowPendingOption() const override {
        return commonField(&CommonSettingsData::isShowPendingOption);
    }
    std::optional<bool> isHideBalance() const override {
        return commonField(&CommonSettingsData::isHideBalance);
    }
    std::optional<bool> isShowBidAskOnPlot() const override {
        return commonField(&CommonSettingsData::isShowBidAskOnPlot);
    }
    std::optional<bool> isShowBgMap() const override { return commonField(&CommonSettingsData::isShowBgMap); }
    std::optional<bool> isShowDottedOptionLine() const override {
        return commonField(&CommonSettingsData::isShowDottedOptionLine);
    }
    std::optional<bool> isHideChangePositionNotification() const override {
        return commonField(&CommonSettingsData::isHideChangePositionNotification);
    }
    std::optional<bool> isShowOptionAmountOnPlot() const override {
        return commonField(&CommonSettingsData::isShowOptionAmountOnPlot);
    }
    std::optional<bool> getNotHideAllStrike() const override {
        return commonField(&CommonSettingsData::notHideAllStrike);
    }
    std::optional<std::map<std::string, std::int32_t>> getTradingLeverages() const override {
        return commonField(&CommonSettingsData::tradingLeverages);
    }
    std::optional<std::vector<std::int32_t>> getFavoriteEmoji() const override {
        return commonField(&CommonSettingsData::favoriteEmoji);
    }
    std::optional<bool> getPortfolioWithoutInvestment() const override {
        return commonField(&CommonSettingsData::portfolioWithoutInvestment);
    }
    std::optional<std::set<VozConfigFlags>> getAlreadySettedFlags() const override {
        return commonField(&CommonSettingsData::alreadySettedFlags);
    }
    std::optional<std::map<VozOptionType, std::int32_t>> getLastCandles() const override {
        return commonField(&CommonSettingsData::lastCandles);
    }
    std::optional<bool> isShowAlertsNotification() const override {
        return commonField(&CommonSettingsData::isShowAlertsNotification);
    }
    std::optional<MarketAnalysisTab> getSelectedMarketAnalysisTab() const override {
        return commonField(&CommonSettingsData::selectedMarketAnalysisTab);
    }

    std::optional<bool> isFavoriteAsset(std::int32_t assetId, VozOptionType type) const override;
    void setFavoriteAsset(std::int32_t assetId, VozOptionType type, bool favorite) override;
    void setFavoriteAssets(Favorites favorites) override;
    void setAllowShareChosenAsset(bool allow) override;
    std::optional<Favorites> getFavoriteAssets() const override;
    std::optional<bool> getAllowShareChosenAsset() const override;

    // Carries the old trading section's "isShowChosenAsset" into the privacy section.
    void migratePrivacySettings(const json::JsonValue& config);

    // A "traderoom_gl_grid" config stored in version 1: an object, or a text holding one.
    void parseGridSettingsV1(const json::JsonValue& config);
    // A "traderoom_gl_common" config stored in version 1, whose candle-width switch had another key.
    void parseCommonSettingsV1(const json::JsonValue& config);

private:
    template <typename M> std::optional<M> commonField(M CommonSettingsData::*field) const {
        const auto record = getCommonSettings();
        return record ? std::optional<M>((*record).*field) : std::nullopt;
    }
    template <typename M> void setCommonField(M CommonSettingsData::*field, M value) {
        if (const auto record = getCommonSettings()) {
            auto copy = std::make_shared<CommonSettingsData>(*record);
            (*copy).*field = std::move(value);
            setCommonSettings(std::move(copy));
        }
    }
    template <typename M> std::optional<M> gridField(M GridSchemeData::*field) const {
        const auto record = getConfigurationGridScheme();
        return record ? std::optional<M>((*record).*field) : std::nullopt;
    }
    template <typename M> void setGridField(M GridSchemeData::*field, M value) {
        if (const auto record = getConfigurationGridScheme())
            setConfigurationGridScheme(
                record->with([&](GridSchemeData& copy) { copy.*field = std::move(value); }));
    }
    template <typename T>
    void readAndInstall(const std::string& name, std::int32_t version, const json::JsonValue& config,
                        void (UserSettingsService::*install)(Ptr<T>));
    using DrawingsHolder = UserSettingsServiceImpl<DrawingsAssetData>;

    std::optional<std::int64_t> currentUser() const;
    // Folds one commission event into the commissions section (installed, not saved).
    void updateConfigurationCommission(VozOptionType type, const CommissionsByAsset& assets);
    void onAfterLogout();
    void onConfigAnswer(const wsapi::Message& answer, const std::string& name);
    void reportConfigError(const wsapi::Message& answer, const std::string& name);
    void installSection(const std::string& name, std::int32_t version, const json::JsonValue& config);
    bool installSettings(const json::JsonValue& root, std::set<std::string>* found);
    void sendGetSettings(json::JsonValue body, const char* version,
                         std::function<void(const wsapi::Message&)> handle);
    void post(const std::function<void(MVMessageQueueImpl&)>& posting);
    std::shared_ptr<DrawingsHolder> drawingsHolder(std::int32_t assetId, bool create);

    std::string clientId_;
    UserSettingsServiceImpl<ConfigurationData> traderoomGl;
    UserSettingsServiceImpl<WelcomeSettingsData> traderoomGlWelcome;
    UserSettingsServiceImpl<CommonSettingsData> traderoomGlCommon;
    UserSettingsServiceImpl<TradingSettingsData> traderoomGlTrading;
    UserSettingsServiceImpl<ShortcutsSettingsData> traderoomGlShortcuts;
    UserSettingsServiceImpl<GridSchemeData> traderoomGlGrid;
    UserSettingsServiceImpl<CommissionData> traderoomGlCommissions;
    UserSettingsServiceImpl<FavAssetsSettingsData> traderoomFavAssets;
    UserSettingsServiceImpl<PrivacySettingsData> privacySettings;
    UserSettingsServiceImpl<YearlyFeeData> yearlyFee;
    UserSettingsServiceImpl<LeaderboardData> leaderboard;
    std::unordered_map<std::int32_t, std::shared_ptr<DrawingsHolder>> drawingsAssets;
    UserSettingsServiceImpl<ContextMenuSettingsData> contextMenuCombined;
    UserSettingsServiceImpl<CustomDemoBalanceData> customDemoBalance;
    // Readers of sections stored in an older version: version, then section name.
    std::unordered_map<std::int32_t,
                       std::unordered_map<std::string, std::function<void(const json::JsonValue&)>>>
        versionReaders;
    // Steps from a stored version to the next: version, then section name.
    std::map<std::int32_t, std::unordered_map<std::string, std::function<void(const json::JsonValue&)>>>
        migrations;
    std::unique_ptr<MVMessageSubscriber> subscriber;
    // Serves the trade-room widgets' stored menus while the service runs.
    std::unique_ptr<IUserSettingsStore> m_widgetStore;
    bool m_settingsLoaded = false;
    UserIdSource m_users;
    std::string m_mirrorFolder;
    // Answers handed to the next frame run only while the service lives.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace F2::services
