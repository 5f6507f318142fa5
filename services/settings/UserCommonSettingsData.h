#pragma once

#include "engine/json/JsonValue.h"
#include "services/model/EnumerationNames.h"
#include "services/model/VozOptionType.h"
#include "services/model/WireNameTable.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace F2 {

using LeftPanelButton = LeftPanelType;

struct LeftPanelButtonState {
    LeftPanelButton button = LeftPanelButton::None;
    bool state = false;
    bool operator==(const LeftPanelButtonState&) const = default;
};

// A portfolio list's sort: the column and a flag, both the portfolio panels' own.
struct PortfolioSortEntry {
    std::string column;
    bool flag = false;
    bool operator==(const PortfolioSortEntry&) const = default;
};

// "traderoom_gl_common": the trade room's preferences that are not about placing trades. Immutable once
// installed.
struct UserCommonSettingsData {
    std::int64_t balanceId = 0;
    std::string theme;
    bool isSoundDisabled = false;
    std::string openedLeftPanelSections;
    bool isPlotCandleWidthAutoChanged = true;
    // Keyed by the text form of an asset category.
    std::map<std::string, VozAssetSortType> assetSortConfig;
    std::string lastSelectedActiveCategory;
    std::map<std::string, std::string> customSettings;
    bool isPosDashedLineVisible = true;
    bool notAutoSelectClosestStrike = false;
    bool isNewOptionInCurrentTab = false;
    bool isShowClosedDealPopup = true;
    bool isShowPendingOption = false;
    bool isHideBalance = false;
    bool isShowBidAskOnPlot = true;
    bool isShowBgMap = true;
    bool isShowDottedOptionLine = true;
    bool isHideChangePositionNotification = false;
    bool isShowOptionAmountOnPlot = true;
    bool notHideAllStrike = false;
    // Keyed by the instrument type's wire name.
    std::map<std::string, std::int32_t> tradingLeverages;
    std::vector<std::int32_t> favoriteEmoji;
    bool portfolioWithoutInvestment = false;
    std::set<VozConfigFlags> alreadySettedFlags;
    std::map<VozOptionType, std::int32_t> lastCandles;
    bool isPriceMovementsNotification = true;
    bool isShowAlertsNotification = true;
    // "<button name>&&true" or "&&false", one per left-panel button.
    std::vector<std::string> leftPanelButtonsStates;
    MarketAnalysisTab selectedMarketAnalysisTab = MarketAnalysisTab::MarketNews;
    bool marginBalanceWasUsed = false;
    bool marginBannerWasClosed = false;
    bool marginPlotTypeWasChanged = false;
    bool marginPositionWasOpened = false;
    bool isPortfolioHidden = true;
    bool portfolioWasHiddenOnce = false;
    std::map<std::string, PortfolioSortEntry> portfolioSort;
    std::int64_t lastSlowBrowserNotifyDate = -1;
    bool isCashbackTooltipClosed = false;
    bool isCashbackPromoHidden = false;
    bool isBlitzPromoHidden = false;
    std::string prevCashbackState = "disabled";
    std::string lastDepositBonusStatus;
    bool isSignalsOpened = false;
    bool isEliteClubOpened = false;
    bool wasLoyaltyNoticeHidden = false;
    bool wasLoyaltyNoticeShown = false;
    bool wasBoomOptionShown = false;

    bool operator==(const UserCommonSettingsData&) const = default;

    bool hasAlreadySettedFlag(VozConfigFlags flag) const { return alreadySettedFlags.count(flag) != 0; }

    // Every key optional; reading stops at the first key of the wrong form. The version is not read.
    static bool readJson(UserCommonSettingsData& record, const json::JsonValue& value, std::int32_t version,
                         std::string* error);
    // Fails at an enumeration value without a wire name; what was written before stays in `out`.
    static bool toJson(const UserCommonSettingsData& record, json::JsonValue& out, std::string* error);
};

} // namespace F2
