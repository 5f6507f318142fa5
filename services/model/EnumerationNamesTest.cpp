#include "services/model/EnumerationNames.h"

#include "services/model/VozOptionType.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace F2;

// Every table of the program, so that the invariants below hold for all of them.
std::vector<std::pair<const char*, WireNameTable>> allTables() {
    return {
        {"optionType", optionTypeNames()},
        {"paymentMethodType", paymentMethodTypeNames()},
        {"cryptoDepositStatus", cryptoDepositStatusNames()},
        {"depositMethodsGroup", depositMethodsGroupNames()},
        {"processingTimeScale", processingTimeScaleNames()},
        {"chatMessageType", chatMessageTypeNames()},
        {"chatRoomType", chatRoomTypeNames()},
        {"assetSortType", assetSortTypeNames()},
        {"bubbleInfoType", bubbleInfoTypeNames()},
        {"configFlags", configFlagsNames()},
        {"positionType", positionTypeNames()},
        {"optionDirection", optionDirectionNames()},
        {"drawingLineType", drawingLineTypeNames()},
        {"calculationMode", calculationModeNames()},
        {"chartPriceType", chartPriceTypeNames()},
        {"balanceType", balanceTypeNames()},
        {"dayOfTheWeek", dayOfTheWeekNames()},
        {"optionDealStatus", optionDealStatusNames()},
        {"instrumentPeriod", instrumentPeriodNames()},
        {"stopLossType", stopLossTypeNames()},
        {"rolloverState", rolloverStateNames()},
        {"executeStatus", executeStatusNames()},
        {"orderSide", orderSideNames()},
        {"orderStatus", orderStatusNames()},
        {"orderType", orderTypeNames()},
        {"positionCloseReason", positionCloseReasonNames()},
        {"changeReason", changeReasonNames()},
        {"applicationStatus", applicationStatusNames()},
        {"widgetType", widgetTypeNames()},
        {"leftPanelType", leftPanelTypeNames()},
        {"marketAnalysisTab", marketAnalysisTabNames()},
        {"timeInForce", timeInForceNames()},
        {"pivotType", pivotTypeNames()},
        {"currencyConversionModel", currencyConversionModelNames()},
        {"settingsPageType", settingsPageTypeNames()},
        {"tradingPhase", tradingPhaseNames()},
        {"leaderboardInstrumentType", leaderboardInstrumentTypeNames()},
        {"leaderboardType", leaderboardTypeNames()},
    };
}

// No string stands twice in a table, and every value is written with a string that reads back as it:
// together these make both directions of every table agree.
TEST(EnumerationNamesTest, EveryTableReadsBackWhatItWrites) {
    for (const auto& [name, table] : allTables()) {
        SCOPED_TRACE(name);
        std::set<std::string_view> texts;
        for (const WireName& entry : table) {
            EXPECT_TRUE(texts.insert(entry.text).second) << "twice: \"" << entry.text << "\"";
            EXPECT_EQ(wireValueOf(table, wireNameOf(table, entry.value)), entry.value);
            EXPECT_EQ(wireValueOf(table, entry.text), entry.value);
        }
        EXPECT_EQ(wireValueOf(table, "no such name"), 0);
        EXPECT_EQ(wireNameOf(table, -12345), "");
    }
}

TEST(EnumerationNamesTest, TableSizes) {
    EXPECT_EQ(optionTypeNames().size(), 13u);
    EXPECT_EQ(assetSortTypeNames().size(), 37u);
    EXPECT_EQ(configFlagsNames().size(), 20u);
    EXPECT_EQ(positionCloseReasonNames().size(), 16u);
    EXPECT_EQ(leftPanelTypeNames().size(), 16u);
}

// The entries whose reading or writing is not one-to-one.
TEST(EnumerationNamesTest, AliasesBlanksAndEmptyStrings) {
    EXPECT_EQ(fromWireName<VozBalanceType>("real_or_demo"), VozBalanceType::Real);
    EXPECT_EQ(toWireName(VozBalanceType::Real), "real");
    EXPECT_EQ(fromWireName<VozOrderType>("trail-stop"), VozOrderType::Stop);
    EXPECT_EQ(toWireName(VozOrderType::Stop), "stop");
    EXPECT_EQ(fromWireName<VozConfigFlags>("is_active_selector_sorting_done"),
              static_cast<VozConfigFlags>(7));
    EXPECT_EQ(toWireName(static_cast<VozConfigFlags>(7)), "is_sort_droped_by_popularity_as");

    EXPECT_EQ(fromWireName<RolloverState>("rollover_failed"), RolloverState::None);
    EXPECT_EQ(fromWireName<RolloverState>("rollover_failed "), static_cast<RolloverState>(5));

    EXPECT_EQ(fromWireName<ChatMessageType>(""), static_cast<ChatMessageType>(1));
    EXPECT_EQ(fromWireName<ApplicationStatus>(""), ApplicationStatus::None);
    EXPECT_EQ(fromWireName<VozStopLossType>(""), static_cast<VozStopLossType>(5));
    EXPECT_EQ(toWireName(static_cast<VozStopLossType>(5)), "");
    // Unknown texts read as 0 even where 0 is no member.
    EXPECT_EQ(static_cast<int>(fromWireName<VozDayOfTheWeek>("monday")), 0);
}

TEST(EnumerationNamesTest, CfdCategoriesSortByRankWithUnknownFirst) {
    EXPECT_EQ(cfdCategoryOrder("ETF"), 3);
    EXPECT_EQ(cfdCategoryOrder("etf"), 0);
    std::vector<std::string> names{"ETF", "Shares", "Commodity", "Index"};
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return cfdCategoryOrder(a) < cfdCategoryOrder(b);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Shares", "Commodity", "Index", "ETF"}));
}

} // namespace
