#pragma once

#include "services/registry/IService.h"
#include "services/settings/SectionText.h"
#include "services/settings/UserCommonSettingsData.h"
#include "services/settings/UserWelcomeSettingsData.h"
#include "services/settings/VozConfigurationGridSchemeData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace F2::services {

// The sections whose typed records are not built yet are kept as their stored text.
using ConfigurationData = SectionText;               // "traderoom_gl"
using WelcomeSettingsData = UserWelcomeSettingsData; // "traderoom_gl_welcome"
using CommonSettingsData = UserCommonSettingsData;
using TradingSettingsData = SectionText;   // "traderoom_gl_trading"
using ShortcutsSettingsData = SectionText; // "traderoom_gl_shortcuts"
using GridSchemeData = VozConfigurationGridSchemeData;
using CommissionData = SectionText;          // "traderoom_gl_commissions"
using FavAssetsSettingsData = SectionText;   // "traderoom_fav_assets"
using PrivacySettingsData = SectionText;     // "privacy-settings"
using YearlyFeeData = SectionText;           // "yearly_fee"
using LeaderboardData = SectionText;         // "leaderboard"
using DrawingsAssetData = SectionText;       // "drawings-asset-<id>"
using ContextMenuSettingsData = SectionText; // "context_menu_combined"
using CustomDemoBalanceData = SectionText;   // "custom_demo_balance"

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
    virtual Ptr<ContextMenuSettingsData> getCombinedContextMenuSettings() const = 0;
    virtual Ptr<CustomDemoBalanceData> getCustomDemoBalanceSettings() const = 0;
    virtual void setCombinedContextMenuSettings(Ptr<ContextMenuSettingsData> record) = 0;
    virtual void setCustomDemoBalanceSettings(Ptr<CustomDemoBalanceData> record) = 0;
    virtual bool saveCombinedContextMenuSettings() = 0;
    virtual bool saveCustomDemoBalanceSettings() = 0;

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
};

} // namespace F2::services
