#include "services/model/EnumerationNames.h"

#include <array>
#include <unordered_map>

namespace F2 {

WireNameTable paymentMethodTypeNames() {
    static constexpr std::array<WireName, 3> table{{
        {0, ""},
        {1, "fiat"},
        {2, "crypto"},
    }};
    return table;
}

WireNameTable cryptoDepositStatusNames() {
    static constexpr std::array<WireName, 6> table{{
        {0, ""},
        {1, "NEW"},
        {2, "PENDING"},
        {3, "SUCCESS"},
        {4, "FAILED"},
        {5, "EXPIRED"},
    }};
    return table;
}

WireNameTable depositMethodsGroupNames() {
    static constexpr std::array<WireName, 7> table{{
        {0, "repeat"},
        {1, "promo"},
        {2, "mine"},
        {3, "recommended"},
        {4, "crypto"},
        {5, "other"},
        {6, "withdrawals"},
    }};
    return table;
}

WireNameTable processingTimeScaleNames() {
    static constexpr std::array<WireName, 6> table{{
        {0, ""},
        {1, "instant"},
        {2, "seconds"},
        {3, "minutes"},
        {4, "hours"},
        {5, "days"},
    }};
    return table;
}

WireNameTable chatMessageTypeNames() {
    static constexpr std::array<WireName, 4> table{{
        {1, ""},
        {2, "rate"},
        {3, "transfer"},
        {4, "close_dialog"},
    }};
    return table;
}

WireNameTable chatRoomTypeNames() {
    static constexpr std::array<WireName, 6> table{{
        {1, "support"},
        {2, "global"},
        {3, "notification"},
        {4, "moderation"},
        {5, "feedback"},
        {6, "vip"},
    }};
    return table;
}

WireNameTable assetSortTypeNames() {
    static constexpr std::array<WireName, 37> table{{
        {0, "simple"},
        {1, "name_desc"},
        {2, "name_asc"},
        {3, "current_price_desc"},
        {4, "current_price_asc"},
        {5, "commission_turbo_desc"},
        {6, "commission_turbo_asc"},
        {7, "commission_binary_desc"},
        {8, "commission_binary_asc"},
        {13, "opentime_desc"},
        {14, "opentime_asc"},
        {11, "changes_big_to_small"},
        {12, "changes_small_to_big"},
        {9, "spread_big_to_small"},
        {10, "spread_small_to_big"},
        {15, "volume_desc"},
        {16, "volume_asc"},
        {17, "marketcap_desc"},
        {18, "marketcap_asc"},
        {21, "nextexp_desc"},
        {22, "nextexp_asc"},
        {23, "optionexp_desc"},
        {24, "optionexp_asc"},
        {19, "leverage_desc"},
        {20, "leverage_asc"},
        {25, "cur_price_profit_big_to_small"},
        {26, "cur_price_profit_small_to_big"},
        {27, "bid_price_asc"},
        {28, "bid_price_desc"},
        {29, "ask_price_asc"},
        {30, "ask_price_desc"},
        {31, "profit_new_asc"},
        {32, "profit_new_desc"},
        {33, "popularity_new_asc"},
        {34, "popularity_new_desc"},
        {35, "volatility_asc"},
        {36, "volatility_desc"},
    }};
    return table;
}

WireNameTable bubbleInfoTypeNames() {
    static constexpr std::array<WireName, 3> table{{
        {0, "invest"},
        {1, "percent"},
        {2, "none"},
    }};
    return table;
}

WireNameTable configFlagsNames() {
    static constexpr std::array<WireName, 20> table{{
        {2, "amount_selector_lastamounts_tab"},
        {3, "auto_margin"},
        {4, "trailing_stop"},
        {10, "auto_margin_included"},
        {7, "is_sort_droped_by_popularity_as"},
        {5, "hide_total_in_balance"},
        {6, "hide_balances_in_portfolio"},
        {7, "is_active_selector_sorting_done"},
        {8, "dont_use_3ds_by_default"},
        {9, "is_buy_oneclick_exchange"},
        {11, "near_close_position_tpsl_notif_not_showed"},
        {12, "open_position_tpsl_notif_not_showed"},
        {13, "init_exchange_dialog_showed"},
        {14, "is_notified_about_crypto_calendar"},
        {15, "is_ohlc_hidden"},
        {16, "hide_multipliers_disabled_pro"},
        {17, "switch_asset_selector_sorting_to_expiration"},
        {18, "is_notified_about_autotrade"},
        {19, "is_accepted_strategy_risk"},
        {0, "none"},
    }};
    return table;
}

WireNameTable positionTypeNames() {
    static constexpr std::array<WireName, 2> table{{
        {0, "long"},
        {1, "short"},
    }};
    return table;
}

WireNameTable optionDirectionNames() {
    static constexpr std::array<WireName, 2> table{{
        {0, "call"},
        {1, "put"},
    }};
    return table;
}

WireNameTable drawingLineTypeNames() {
    static constexpr std::array<WireName, 6> table{{
        {0, ""},
        {1, "Line"},
        {2, "T-Line"},
        {3, "H-Line"},
        {4, "Fibonacci"},
        {5, "V-Line"},
    }};
    return table;
}

WireNameTable calculationModeNames() {
    static constexpr std::array<WireName, 2> table{{
        {0, "Forex"},
        {1, "CFD"},
    }};
    return table;
}

WireNameTable chartPriceTypeNames() {
    static constexpr std::array<WireName, 3> table{{
        {0, "ask"},
        {1, "bid"},
        {2, "mid"},
    }};
    return table;
}

WireNameTable balanceTypeNames() {
    static constexpr std::array<WireName, 6> table{{
        {0, "none"},
        {1, "real"},
        {1, "real_or_demo"},
        {2, "tournament"},
        {4, "practice"},
        {6, "staking"},
    }};
    return table;
}

WireNameTable dayOfTheWeekNames() {
    static constexpr std::array<WireName, 7> table{{
        {1, "mon"},
        {2, "tue"},
        {3, "wed"},
        {4, "thu"},
        {5, "fri"},
        {6, "sat"},
        {7, "sun"},
    }};
    return table;
}

WireNameTable optionDealStatusNames() {
    static constexpr std::array<WireName, 8> table{{
        {1, "open"},
        {2, "canceled"},
        {3, "sold"},
        {4, "expired"},
        {5, "cancelled_by_system"},
        {6, "equal"},
        {7, "win"},
        {8, "loose"},
    }};
    return table;
}

WireNameTable instrumentPeriodNames() {
    static constexpr std::array<WireName, 7> table{{
        {1, "T1M"},
        {2, "T5M"},
        {3, "T15M"},
        {5, "T1H"},
        {6, "T3H"},
        {7, "T6H"},
        {8, "T24H"},
    }};
    return table;
}

WireNameTable stopLossTypeNames() {
    static constexpr std::array<WireName, 7> table{{
        {2, "price"},
        {1, "diff"},
        {0, "percent"},
        {4, "pips"},
        {6, "delta"},
        {7, "pnl"},
        {5, ""},
    }};
    return table;
}

WireNameTable rolloverStateNames() {
    static constexpr std::array<WireName, 6> table{{
        {1, "rolling_over"},
        {3, "pre_rollover"},
        {2, "rolled_over"},
        {4, "rollover_canceled"},
        {5, "rollover_failed "},
        {0, "none"},
    }};
    return table;
}

WireNameTable executeStatusNames() {
    static constexpr std::array<WireName, 6> table{{
        {1, "pending_new"},
        {2, "new"},
        {3, "trade"},
        {5, "canceled"},
        {6, "pending_cancel"},
        {7, "rejected"},
    }};
    return table;
}

WireNameTable orderSideNames() {
    static constexpr std::array<WireName, 2> table{{
        {1, "buy"},
        {2, "sell"},
    }};
    return table;
}

WireNameTable orderStatusNames() {
    static constexpr std::array<WireName, 7> table{{
        {1, "pending_new"},
        {2, "new"},
        {3, "partially_filled"},
        {4, "filled"},
        {5, "canceled"},
        {6, "pending_cancel"},
        {7, "rejected"},
    }};
    return table;
}

WireNameTable orderTypeNames() {
    static constexpr std::array<WireName, 5> table{{
        {1, "market"},
        {2, "limit"},
        {3, "stop"},
        {3, "trail-stop"},
        {4, "market-on-open"},
    }};
    return table;
}

WireNameTable positionCloseReasonNames() {
    static constexpr std::array<WireName, 16> table{{
        {0, "default"},
        {1, "expired"},
        {2, "take_profit"},
        {3, "stop_lose"},
        {4, "overnight"},
        {5, "withdraw"},
        {6, "cancelled"},
        {7, "margin_erase"},
        {8, "loose"},
        {9, "equal"},
        {10, "win"},
        {11, "sold"},
        {12, "by_admin"},
        {13, "cancelled_by_system"},
        {14, "cancelled_by_market_maker"},
        {16, "trailing_stop"},
    }};
    return table;
}

WireNameTable changeReasonNames() {
    static constexpr std::array<WireName, 3> table{{
        {0, "order"},
        {1, "margin"},
        {2, "overnight"},
    }};
    return table;
}

WireNameTable applicationStatusNames() {
    static constexpr std::array<WireName, 6> table{{
        {1, "APPROVED"},
        {2, "DECLINED"},
        {3, "PENDING"},
        {4, "INITIATED"},
        {5, "NEED_ACTION"},
        {0, ""},
    }};
    return table;
}

WireNameTable widgetTypeNames() {
    static constexpr std::array<WireName, 5> table{{
        {0, "Wt_None"},
        {1, "Wt_TradersMood"},
        {2, "Wt_HLValues"},
        {5, "Wt_Volume"},
        {7, "Wt_EventsOnPlot"},
    }};
    return table;
}

WireNameTable leftPanelTypeNames() {
    static constexpr std::array<WireName, 16> table{{
        {0, ""},
        {1, "WelcomeToDo"},
        {2, "Portfolio"},
        {3, "History"},
        {4, "Chat"},
        {5, "Leaderboard"},
        {6, "Promo"},
        {7, "MarketAnalysis"},
        {8, "Tournaments"},
        {9, "FAQ"},
        {10, "Tutorials"},
        {11, "ShowMore"},
        {12, "Alerts"},
        {13, "AppSettings"},
        {14, "AssetSelector"},
        {15, "Webinars"},
    }};
    return table;
}

WireNameTable marketAnalysisTabNames() {
    static constexpr std::array<WireName, 4> table{{
        {0, "MARKET_NEWS"},
        {1, "ECONOMIC_CALENDAR"},
        {2, "EARNINGS_CALENDAR"},
        {3, "CRYPTO_CALENDAR"},
    }};
    return table;
}

WireNameTable timeInForceNames() {
    static constexpr std::array<WireName, 2> table{{
        {1, "IOC"},
        {2, "GTC"},
    }};
    return table;
}

WireNameTable pivotTypeNames() {
    static constexpr std::array<WireName, 5> table{{
        {1, "Classic"},
        {2, "Fibonacci"},
        {3, "Camarilla"},
        {4, "Woodie"},
        {5, "DeMark"},
    }};
    return table;
}

WireNameTable currencyConversionModelNames() {
    static constexpr std::array<WireName, 2> table{{
        {2, "PARTIAL"},
        {1, "EXPLICIT"},
    }};
    return table;
}

WireNameTable settingsPageTypeNames() {
    static constexpr std::array<WireName, 8> table{{
        {1, "basic"},
        {0, "profile"},
        {2, "trading"},
        {3, "hotkeys"},
        {4, "notifications"},
        {5, "account"},
        {6, "privacy"},
        {7, "about"},
    }};
    return table;
}

WireNameTable tradingPhaseNames() {
    static constexpr std::array<WireName, 6> table{{
        {0, "T"},
        {1, "P"},
        {2, "I"},
        {3, "A"},
        {4, "C"},
        {5, "U"},
    }};
    return table;
}

WireNameTable leaderboardInstrumentTypeNames() {
    static constexpr std::array<WireName, 5> table{{
        {0, "option"},
        {1, "forex"},
        {2, "cfd"},
        {3, "crypto"},
        {4, "all"},
    }};
    return table;
}

WireNameTable leaderboardTypeNames() {
    static constexpr std::array<WireName, 3> table{{
        {0, "general"},
        {1, "vip"},
        {2, "all"},
    }};
    return table;
}
int cfdCategoryOrder(const std::string& name) {
    static const std::unordered_map<std::string, int> ranks{{"Commodity", 1}, {"Index", 2}, {"ETF", 3}};
    const auto found = ranks.find(name);
    return found == ranks.end() ? 0 : found->second;
}

} // namespace F2
