#pragma once

#include "services/model/WireNameTable.h"

#include <cstdint>
#include <string>

namespace F2 {

// The enumerations that cross the platform's messages, the server-kept user settings and a few local
// texts as strings, each with its one table of wire names. Lookups go through toWireName and
// fromWireName (WireNameTable.h); a value may stand twice, and is then written with its first string.

// Billing payment methods.
enum class PaymentMethodType : std::int32_t {
    None = 0,
    Fiat = 1,
    Crypto = 2,
};
WireNameTable paymentMethodTypeNames();
template <> struct WireNames<PaymentMethodType> {
    static WireNameTable table() { return paymentMethodTypeNames(); }
};

// Billing crypto deposits.
enum class CryptoDepositStatus : std::int32_t {
    None = 0,
    New = 1,
    Pending = 2,
    Success = 3,
    Failed = 4,
    Expired = 5,
};
WireNameTable cryptoDepositStatusNames();
template <> struct WireNames<CryptoDepositStatus> {
    static WireNameTable table() { return cryptoDepositStatusNames(); }
};

// Groups of payment methods on the deposit screens.
enum class DepositMethodsGroup : std::int32_t {
    Repeat = 0,
    Promo = 1,
    Mine = 2,
    Recommended = 3,
    Crypto = 4,
    Other = 5,
    Withdrawals = 6,
};
WireNameTable depositMethodsGroupNames();
template <> struct WireNames<DepositMethodsGroup> {
    static WireNameTable table() { return depositMethodsGroupNames(); }
};

// Billing payment methods.
enum class ProcessingTimeScale : std::int32_t {
    None = 0,
    Instant = 1,
    Seconds = 2,
    Minutes = 3,
    Hours = 4,
    Days = 5,
};
WireNameTable processingTimeScaleNames();
template <> struct WireNames<ProcessingTimeScale> {
    static WireNameTable table() { return processingTimeScaleNames(); }
};

// Chat messages; an absent type reads as the empty text.
enum class ChatMessageType : std::int32_t {
    None = 1,
    Rate = 2,
    Transfer = 3,
    CloseDialog = 4,
};
WireNameTable chatMessageTypeNames();
template <> struct WireNames<ChatMessageType> {
    static WireNameTable table() { return chatMessageTypeNames(); }
};

// Chat rooms.
enum class ChatRoomType : std::int32_t {
    Support = 1,
    Global = 2,
    Notification = 3,
    Moderation = 4,
    Feedback = 5,
    Vip = 6,
};
WireNameTable chatRoomTypeNames();
template <> struct WireNames<ChatRoomType> {
    static WireNameTable table() { return chatRoomTypeNames(); }
};

// The asset sort settings kept on the server.
enum class VozAssetSortType : std::int32_t {
    Simple = 0,
    NameDesc = 1,
    NameAsc = 2,
    CurrentPriceDesc = 3,
    CurrentPriceAsc = 4,
    CommissionTurboDesc = 5,
    CommissionTurboAsc = 6,
    CommissionBinaryDesc = 7,
    CommissionBinaryAsc = 8,
    OpentimeDesc = 13,
    OpentimeAsc = 14,
    ChangesBigToSmall = 11,
    ChangesSmallToBig = 12,
    SpreadBigToSmall = 9,
    SpreadSmallToBig = 10,
    VolumeDesc = 15,
    VolumeAsc = 16,
    MarketcapDesc = 17,
    MarketcapAsc = 18,
    NextexpDesc = 21,
    NextexpAsc = 22,
    OptionexpDesc = 23,
    OptionexpAsc = 24,
    LeverageDesc = 19,
    LeverageAsc = 20,
    CurPriceProfitBigToSmall = 25,
    CurPriceProfitSmallToBig = 26,
    BidPriceAsc = 27,
    BidPriceDesc = 28,
    AskPriceAsc = 29,
    AskPriceDesc = 30,
    ProfitNewAsc = 31,
    ProfitNewDesc = 32,
    PopularityNewAsc = 33,
    PopularityNewDesc = 34,
    VolatilityAsc = 35,
    VolatilityDesc = 36,
};
WireNameTable assetSortTypeNames();
template <> struct WireNames<VozAssetSortType> {
    static WireNameTable table() { return assetSortTypeNames(); }
};

// User settings.
enum class BubbleInfoType : std::int32_t {
    Invest = 0,
    Percent = 1,
    None = 2,
};
WireNameTable bubbleInfoTypeNames();
template <> struct WireNames<BubbleInfoType> {
    static WireNameTable table() { return bubbleInfoTypeNames(); }
};

// The user-settings flags already set; 7 has two names and is written with the first.
enum class VozConfigFlags : std::int32_t {
    AmountSelectorLastamountsTab = 2,
    AutoMargin = 3,
    TrailingStop = 4,
    AutoMarginIncluded = 10,
    IsSortDropedByPopularityAs = 7,
    HideTotalInBalance = 5,
    HideBalancesInPortfolio = 6,
    DontUse3dsByDefault = 8,
    IsBuyOneclickExchange = 9,
    NearClosePositionTpslNotifNotShowed = 11,
    OpenPositionTpslNotifNotShowed = 12,
    InitExchangeDialogShowed = 13,
    IsNotifiedAboutCryptoCalendar = 14,
    IsOhlcHidden = 15,
    HideMultipliersDisabledPro = 16,
    SwitchAssetSelectorSortingToExpiration = 17,
    IsNotifiedAboutAutotrade = 18,
    IsAcceptedStrategyRisk = 19,
    None = 0,
};
WireNameTable configFlagsNames();
template <> struct WireNames<VozConfigFlags> {
    static WireNameTable table() { return configFlagsNames(); }
};

// Margin positions.
enum class PositionType : std::int32_t {
    Long = 0,
    Short = 1,
};
WireNameTable positionTypeNames();
template <> struct WireNames<PositionType> {
    static WireNameTable table() { return positionTypeNames(); }
};

// Option deals.
enum class OptionDirection : std::int32_t {
    Call = 0,
    Put = 1,
};
WireNameTable optionDirectionNames();
template <> struct WireNames<OptionDirection> {
    static WireNameTable table() { return optionDirectionNames(); }
};

// Drawing presets.
enum class DrawingLineType : std::int32_t {
    None = 0,
    Line = 1,
    TLine = 2,
    HLine = 3,
    Fibonacci = 4,
    VLine = 5,
};
WireNameTable drawingLineTypeNames();
template <> struct WireNames<DrawingLineType> {
    static WireNameTable table() { return drawingLineTypeNames(); }
};

// Margin and profit calculation of an asset.
enum class CalculationMode : std::int32_t {
    Forex = 0,
    Cfd = 1,
};
WireNameTable calculationModeNames();
template <> struct WireNames<CalculationMode> {
    static WireNameTable table() { return calculationModeNames(); }
};

// The price a chart draws.
enum class ChartPriceType : std::int32_t {
    Ask = 0,
    Bid = 1,
    Mid = 2,
};
WireNameTable chartPriceTypeNames();
template <> struct WireNames<ChartPriceType> {
    static WireNameTable table() { return chartPriceTypeNames(); }
};

// Balances; "real_or_demo" reads as real.
enum class VozBalanceType : std::int32_t {
    None = 0,
    Real = 1,
    Tournament = 2,
    Practice = 4,
    Staking = 6,
};
WireNameTable balanceTypeNames();
template <> struct WireNames<VozBalanceType> {
    static WireNameTable table() { return balanceTypeNames(); }
};

// Overnight-fee schedules.
enum class VozDayOfTheWeek : std::int32_t {
    Mon = 1,
    Tue = 2,
    Wed = 3,
    Thu = 4,
    Fri = 5,
    Sat = 6,
    Sun = 7,
};
WireNameTable dayOfTheWeekNames();
template <> struct WireNames<VozDayOfTheWeek> {
    static WireNameTable table() { return dayOfTheWeekNames(); }
};

// Option deal results.
enum class OptionDealStatus : std::int32_t {
    Open = 1,
    Canceled = 2,
    Sold = 3,
    Expired = 4,
    CancelledBySystem = 5,
    Equal = 6,
    Win = 7,
    Loose = 8,
};
WireNameTable optionDealStatusNames();
template <> struct WireNames<OptionDealStatus> {
    static WireNameTable table() { return optionDealStatusNames(); }
};

// Digital and strike instrument periods.
enum class InstrumentPeriod : std::int32_t {
    T1M = 1,
    T5M = 2,
    T15M = 3,
    T1H = 5,
    T3H = 6,
    T6H = 7,
    T24H = 8,
};
WireNameTable instrumentPeriodNames();
template <> struct WireNames<InstrumentPeriod> {
    static WireNameTable table() { return instrumentPeriodNames(); }
};

// Take-profit and stop-loss kinds; 5 is no level.
enum class VozStopLossType : std::int32_t {
    Price = 2,
    Diff = 1,
    Percent = 0,
    Pips = 4,
    Delta = 6,
    Pnl = 7,
    None = 5,
};
WireNameTable stopLossTypeNames();
template <> struct WireNames<VozStopLossType> {
    static WireNameTable table() { return stopLossTypeNames(); }
};

// Option roll-over results; the platform's text for a failure ends in a blank.
enum class RolloverState : std::int32_t {
    RollingOver = 1,
    PreRollover = 3,
    RolledOver = 2,
    RolloverCanceled = 4,
    RolloverFailed = 5,
    None = 0,
};
WireNameTable rolloverStateNames();
template <> struct WireNames<RolloverState> {
    static WireNameTable table() { return rolloverStateNames(); }
};

// Order execution.
enum class ExecuteStatus : std::int32_t {
    PendingNew = 1,
    New = 2,
    Trade = 3,
    Canceled = 5,
    PendingCancel = 6,
    Rejected = 7,
};
WireNameTable executeStatusNames();
template <> struct WireNames<ExecuteStatus> {
    static WireNameTable table() { return executeStatusNames(); }
};

// Order sides.
enum class VozOrderSide : std::int32_t {
    Buy = 1,
    Sell = 2,
};
WireNameTable orderSideNames();
template <> struct WireNames<VozOrderSide> {
    static WireNameTable table() { return orderSideNames(); }
};

// Order statuses.
enum class OrderStatus : std::int32_t {
    PendingNew = 1,
    New = 2,
    PartiallyFilled = 3,
    Filled = 4,
    Canceled = 5,
    PendingCancel = 6,
    Rejected = 7,
};
WireNameTable orderStatusNames();
template <> struct WireNames<OrderStatus> {
    static WireNameTable table() { return orderStatusNames(); }
};

// Order types; "trail-stop" reads as stop.
enum class VozOrderType : std::int32_t {
    Market = 1,
    Limit = 2,
    Stop = 3,
    MarketOnOpen = 4,
};
WireNameTable orderTypeNames();
template <> struct WireNames<VozOrderType> {
    static WireNameTable table() { return orderTypeNames(); }
};

// Deal close reasons.
enum class VozPositionCloseReason : std::int32_t {
    Default = 0,
    Expired = 1,
    TakeProfit = 2,
    StopLose = 3,
    Overnight = 4,
    Withdraw = 5,
    Cancelled = 6,
    MarginErase = 7,
    Loose = 8,
    Equal = 9,
    Win = 10,
    Sold = 11,
    ByAdmin = 12,
    CancelledBySystem = 13,
    CancelledByMarketMaker = 14,
    TrailingStop = 16,
};
WireNameTable positionCloseReasonNames();
template <> struct WireNames<VozPositionCloseReason> {
    static WireNameTable table() { return positionCloseReasonNames(); }
};

// The last change of a position.
enum class ChangeReason : std::int32_t {
    Order = 0,
    Margin = 1,
    Overnight = 2,
};
WireNameTable changeReasonNames();
template <> struct WireNames<ChangeReason> {
    static WireNameTable table() { return changeReasonNames(); }
};

// Professional-trader applications.
enum class ApplicationStatus : std::int32_t {
    Approved = 1,
    Declined = 2,
    Pending = 3,
    Initiated = 4,
    NeedAction = 5,
    None = 0,
};
WireNameTable applicationStatusNames();
template <> struct WireNames<ApplicationStatus> {
    static WireNameTable table() { return applicationStatusNames(); }
};

// Chart widgets in the user settings.
enum class VozWidgetType : std::int32_t {
    WtNone = 0,
    WtTradersMood = 1,
    WtHLValues = 2,
    WtVolume = 5,
    WtEventsOnPlot = 7,
};
WireNameTable widgetTypeNames();
template <> struct WireNames<VozWidgetType> {
    static WireNameTable table() { return widgetTypeNames(); }
};

// Left-panel buttons in the user settings.
enum class LeftPanelType : std::int32_t {
    None = 0,
    WelcomeToDo = 1,
    Portfolio = 2,
    History = 3,
    Chat = 4,
    Leaderboard = 5,
    Promo = 6,
    MarketAnalysis = 7,
    Tournaments = 8,
    Faq = 9,
    Tutorials = 10,
    ShowMore = 11,
    Alerts = 12,
    AppSettings = 13,
    AssetSelector = 14,
    Webinars = 15,
};
WireNameTable leftPanelTypeNames();
template <> struct WireNames<LeftPanelType> {
    static WireNameTable table() { return leftPanelTypeNames(); }
};

// The selected market-analysis tab.
enum class MarketAnalysisTab : std::int32_t {
    MarketNews = 0,
    EconomicCalendar = 1,
    EarningsCalendar = 2,
    CryptoCalendar = 3,
};
WireNameTable marketAnalysisTabNames();
template <> struct WireNames<MarketAnalysisTab> {
    static WireNameTable table() { return marketAnalysisTabNames(); }
};

// Orders.
enum class TimeInForce : std::int32_t {
    Ioc = 1,
    Gtc = 2,
};
WireNameTable timeInForceNames();
template <> struct WireNames<TimeInForce> {
    static WireNameTable table() { return timeInForceNames(); }
};

// Pivot points of the technical analysis.
enum class PivotType : std::int32_t {
    Classic = 1,
    Fibonacci = 2,
    Camarilla = 3,
    Woodie = 4,
    DeMark = 5,
};
WireNameTable pivotTypeNames();
template <> struct WireNames<PivotType> {
    static WireNameTable table() { return pivotTypeNames(); }
};

// Positions.
enum class CurrencyConversionModel : std::int32_t {
    Partial = 2,
    Explicit = 1,
};
WireNameTable currencyConversionModelNames();
template <> struct WireNames<CurrencyConversionModel> {
    static WireNameTable table() { return currencyConversionModelNames(); }
};

// Settings dialog pages named by deep links.
enum class SettingsPageType : std::int32_t {
    Basic = 1,
    Profile = 0,
    Trading = 2,
    Hotkeys = 3,
    Notifications = 4,
    Account = 5,
    Privacy = 6,
    About = 7,
};
WireNameTable settingsPageTypeNames();
template <> struct WireNames<SettingsPageType> {
    static WireNameTable table() { return settingsPageTypeNames(); }
};

// Quote and candle phases; an absent phase reads as "U".
enum class TradingPhase : std::int32_t {
    T = 0,
    P = 1,
    I = 2,
    A = 3,
    C = 4,
    U = 5,
};
WireNameTable tradingPhaseNames();
template <> struct WireNames<TradingPhase> {
    static WireNameTable table() { return tradingPhaseNames(); }
};

// Leaderboard instrument types.
enum class LeaderboardInstrumentType : std::int32_t {
    Option = 0,
    Forex = 1,
    Cfd = 2,
    Crypto = 3,
    All = 4,
};
WireNameTable leaderboardInstrumentTypeNames();
template <> struct WireNames<LeaderboardInstrumentType> {
    static WireNameTable table() { return leaderboardInstrumentTypeNames(); }
};

// Leaderboard types.
enum class LeaderboardType : std::int32_t {
    General = 0,
    Vip = 1,
    All = 2,
};
WireNameTable leaderboardTypeNames();
template <> struct WireNames<LeaderboardType> {
    static WireNameTable table() { return leaderboardTypeNames(); }
};
// The rank of a CFD category name ("Commodity" 1, "Index" 2, "ETF" 3), 0 for any other name, so that
// unknown categories sort first.
int cfdCategoryOrder(const std::string& name);

} // namespace F2
