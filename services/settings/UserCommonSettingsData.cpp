#include "services/settings/UserCommonSettingsData.h"

#include "services/model/WireNameTable.h"

#include <array>
#include <optional>

namespace F2 {

namespace {

bool isConvertibleScalar(const json::JsonValue& value) {
    return value.isScalar();
}

std::int32_t low32(const json::JsonValue& value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.asInt64()));
}

// Binds the keys in order; after the first failure nothing more is read.
class Reader {
public:
    explicit Reader(const json::JsonValue& value)
        : m_value(value) {}

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    // The member to bind, or null when it is absent, null or reading has stopped.
    const json::JsonValue* member(const char* key) {
        if (failed())
            return nullptr;
        if (!m_value.isObject()) {
            m_error = "Object is expected";
            return nullptr;
        }
        const json::JsonValue& found = m_value.get(key);
        return found.isNull() ? nullptr : &found;
    }
    void incompatible(const char* key) {
        if (!failed())
            m_error = std::string("Attribute has incompatible type: ") + key;
    }

    void boolean(const char* key, bool& target) {
        if (const auto* value = member(key)) {
            if (value->isBool() || value->isNumber())
                target = value->asBool();
            else
                incompatible(key);
        }
    }
    void integer(const char* key, std::int64_t& target) {
        if (const auto* value = member(key)) {
            if (isConvertibleScalar(*value))
                target = value->asInt64();
            else
                incompatible(key);
        }
    }
    void text(const char* key, std::string& target) {
        if (const auto* value = member(key)) {
            if (value->isString())
                target = value->asString();
            else
                incompatible(key);
        }
    }
    // An object whose member values `readEntry` takes; false from it makes the key incompatible. A value
    // that is not an object is incompatible unless `otherIsNoError`.
    template <typename Map, typename F>
    void object(const char* key, Map& target, bool otherIsNoError, F readEntry) {
        const auto* value = member(key);
        if (!value)
            return;
        if (!value->isObject()) {
            if (!otherIsNoError)
                incompatible(key);
            return;
        }
        target.clear();
        for (const auto& [name, entry] : value->asObject()) {
            if (!readEntry(name, entry))
                return incompatible(key);
        }
    }
    // An array whose elements `readElement` takes; other values incompatible.
    template <typename F> void array(const char* key, F readElement) {
        const auto* value = member(key);
        if (!value)
            return;
        if (!value->isArray())
            return incompatible(key);
        for (const json::JsonValue& element : value->asArray()) {
            if (!readElement(element))
                return incompatible(key);
        }
    }

private:
    const json::JsonValue& m_value;
    std::string m_error;
};

// Writes the keys in order; the first value that cannot be written ends the object.
class Writer {
public:
    explicit Writer(json::JsonValue& out)
        : m_out(out) {
        m_out = json::JsonValue(json::JsonValue::Object);
    }
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    void put(const char* key, json::JsonValue value) {
        if (!failed())
            m_out.set(key, std::move(value));
    }
    // A value of an enumeration that has no name fails the key.
    void fail(const char* key) {
        if (!failed())
            m_error = std::string("Failed to write attribute: ") + key;
    }

private:
    json::JsonValue& m_out;
    std::string m_error;
};

template <typename E> std::optional<E> fromName(const json::JsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    const WireName* found = findWireName(WireNames<E>::table(), value.asString());
    return found ? std::optional<E>(static_cast<E>(found->value)) : std::nullopt;
}

template <typename E> std::optional<std::string> nameOf(E value) {
    const WireName* found = findWireValue(WireNames<E>::table(), static_cast<std::int32_t>(value));
    return found ? std::optional<std::string>(std::string(found->text)) : std::nullopt;
}

} // namespace

bool UserCommonSettingsData::readJson(UserCommonSettingsData& r, const json::JsonValue& value, std::int32_t,
                                      std::string* error) {
    Reader in(value);
    in.integer("balanceId", r.balanceId);
    in.text("theme", r.theme);
    in.boolean("isSoundDisabled", r.isSoundDisabled);
    in.text("openedLeftPanelSections", r.openedLeftPanelSections);
    in.boolean("isPlotCandleWidthAutoChanged", r.isPlotCandleWidthAutoChanged);
    in.object("assetSortConfig", r.assetSortConfig, true,
              [&](const std::string& name, const json::JsonValue& v) {
                  const auto sort = fromName<VozAssetSortType>(v);
                  if (sort)
                      r.assetSortConfig.emplace(name, *sort);
                  return sort.has_value();
              });
    in.text("lastSelectedActiveCategory", r.lastSelectedActiveCategory);
    in.object("customSettings", r.customSettings, false,
              [&](const std::string& name, const json::JsonValue& v) {
                  if (v.isString())
                      r.customSettings.emplace(name, v.asString());
                  return v.isString();
              });
    in.boolean("isPosDashedLineVisible", r.isPosDashedLineVisible);
    in.boolean("notAutoSelectClosestStrike", r.notAutoSelectClosestStrike);
    in.boolean("isNewOptionInCurrentTab", r.isNewOptionInCurrentTab);
    in.boolean("isShowClosedDealPopup", r.isShowClosedDealPopup);
    in.boolean("isShowPendingOption", r.isShowPendingOption);
    in.boolean("isHideBalance", r.isHideBalance);
    in.boolean("isShowBidAskOnPlot", r.isShowBidAskOnPlot);
    in.boolean("isShowBgMap", r.isShowBgMap);
    in.boolean("isShowDottedOptionLine", r.isShowDottedOptionLine);
    in.boolean("isHideChangePositionNotification", r.isHideChangePositionNotification);
    in.boolean("isShowOptionAmountOnPlot", r.isShowOptionAmountOnPlot);
    in.boolean("notHideAllStrike", r.notHideAllStrike);
    in.object("tradingLeverages", r.tradingLeverages, false,
              [&](const std::string& name, const json::JsonValue& v) {
                  if (isConvertibleScalar(v))
                      r.tradingLeverages.emplace(name, low32(v));
                  return isConvertibleScalar(v);
              });
    if (in.member("favoriteEmoji"))
        r.favoriteEmoji.clear();
    in.array("favoriteEmoji", [&](const json::JsonValue& v) {
        if (isConvertibleScalar(v))
            r.favoriteEmoji.push_back(low32(v));
        return isConvertibleScalar(v);
    });
    in.boolean("portfolioWithoutInvestment", r.portfolioWithoutInvestment);
    if (const auto* flags = in.member("alreadySettedFlags")) {
        std::set<VozConfigFlags> read;
        for (const json::JsonValue& element : flags->asArray()) {
            const auto flag = fromName<VozConfigFlags>(element);
            if (!flag) {
                in.incompatible("alreadySettedFlags");
                break;
            }
            read.insert(*flag);
        }
        r.alreadySettedFlags = std::move(read);
    }
    in.object("lastCandles", r.lastCandles, true, [&](const std::string& name, const json::JsonValue& v) {
        const WireName* type = findWireName(optionTypeNames(), name);
        if (!type || !isConvertibleScalar(v))
            return false;
        r.lastCandles.emplace(static_cast<VozOptionType>(type->value), low32(v));
        return true;
    });
    in.boolean("isPriceMovementsNotification", r.isPriceMovementsNotification);
    in.boolean("isShowAlertsNotification", r.isShowAlertsNotification);
    if (in.member("leftPanelButtonsStates"))
        r.leftPanelButtonsStates.clear();
    in.array("leftPanelButtonsStates", [&](const json::JsonValue& v) {
        if (v.isString())
            r.leftPanelButtonsStates.push_back(v.asString());
        return v.isString();
    });
    if (!in.failed()) {
        const auto* tab = in.member("selectedMarketAnalysisTab");
        if (tab && !tab->isString())
            in.incompatible("selectedMarketAnalysisTab");
        else if (!in.failed())
            r.selectedMarketAnalysisTab =
                tab ? fromWireName<MarketAnalysisTab>(tab->asString()) : MarketAnalysisTab{};
    }
    in.boolean("marginBalanceWasUsed", r.marginBalanceWasUsed);
    in.boolean("marginBannerWasClosed", r.marginBannerWasClosed);
    in.boolean("marginPlotTypeWasChanged", r.marginPlotTypeWasChanged);
    in.boolean("marginPositionWasOpened", r.marginPositionWasOpened);
    in.boolean("isPortfolioHidden", r.isPortfolioHidden);
    in.boolean("portfolioWasHiddenOnce", r.portfolioWasHiddenOnce);
    in.object("portfolioSort", r.portfolioSort, false,
              [&](const std::string& name, const json::JsonValue& v) {
                  if (!v.isArray())
                      return false;
                  if (v.size() == 0) {
                      r.portfolioSort.emplace(name, PortfolioSortEntry{});
                      return true;
                  }
                  if (v.size() != 2 || !v.at(0).isString() || !(v.at(1).isBool() || v.at(1).isNumber()))
                      return false;
                  r.portfolioSort.emplace(name, PortfolioSortEntry{v.at(0).asString(), v.at(1).asBool()});
                  return true;
              });
    in.integer("lastSlowBrowserNotifyDate", r.lastSlowBrowserNotifyDate);
    in.boolean("isCashbackTooltipClosed", r.isCashbackTooltipClosed);
    in.boolean("isCashbackPromoHidden", r.isCashbackPromoHidden);
    in.boolean("isBlitzPromoHidden", r.isBlitzPromoHidden);
    in.text("prevCashbackState", r.prevCashbackState);
    in.text("lastDepositBonusStatus", r.lastDepositBonusStatus);
    in.boolean("isSignalsOpened", r.isSignalsOpened);
    in.boolean("isEliteClubOpened", r.isEliteClubOpened);
    in.boolean("wasLoyaltyNoticeHidden", r.wasLoyaltyNoticeHidden);
    in.boolean("wasLoyaltyNoticeShown", r.wasLoyaltyNoticeShown);
    in.boolean("wasBoomOptionShown", r.wasBoomOptionShown);
    if (in.failed() && error)
        *error = in.error();
    return !in.failed();
}

bool UserCommonSettingsData::toJson(const UserCommonSettingsData& r, json::JsonValue& out,
                                    std::string* error) {
    Writer w(out);
    w.put("balanceId", r.balanceId);
    w.put("theme", r.theme);
    w.put("isSoundDisabled", r.isSoundDisabled);
    w.put("openedLeftPanelSections", r.openedLeftPanelSections);
    w.put("isPlotCandleWidthAutoChanged", r.isPlotCandleWidthAutoChanged);
    json::JsonValue sorts = json::JsonValue::emptyObject();
    for (const auto& [key, sort] : r.assetSortConfig) {
        const auto name = nameOf(sort);
        if (!name) {
            w.fail("assetSortConfig");
            break;
        }
        sorts.set(key, *name);
    }
    w.put("assetSortConfig", std::move(sorts));
    w.put("lastSelectedActiveCategory", r.lastSelectedActiveCategory);
    json::JsonValue custom = json::JsonValue::emptyObject();
    for (const auto& [key, text] : r.customSettings)
        custom.set(key, text);
    w.put("customSettings", std::move(custom));
    w.put("isPosDashedLineVisible", r.isPosDashedLineVisible);
    w.put("notAutoSelectClosestStrike", r.notAutoSelectClosestStrike);
    w.put("isNewOptionInCurrentTab", r.isNewOptionInCurrentTab);
    w.put("isShowClosedDealPopup", r.isShowClosedDealPopup);
    w.put("isShowPendingOption", r.isShowPendingOption);
    w.put("isHideBalance", r.isHideBalance);
    w.put("isShowBidAskOnPlot", r.isShowBidAskOnPlot);
    w.put("isShowBgMap", r.isShowBgMap);
    w.put("isShowDottedOptionLine", r.isShowDottedOptionLine);
    w.put("isHideChangePositionNotification", r.isHideChangePositionNotification);
    w.put("isShowOptionAmountOnPlot", r.isShowOptionAmountOnPlot);
    w.put("notHideAllStrike", r.notHideAllStrike);
    json::JsonValue leverages = json::JsonValue::emptyObject();
    for (const auto& [key, leverage] : r.tradingLeverages)
        leverages.set(key, leverage);
    w.put("tradingLeverages", std::move(leverages));
    json::JsonValue emoji = json::JsonValue::emptyArray();
    for (const std::int32_t code : r.favoriteEmoji)
        emoji.append(code);
    w.put("favoriteEmoji", std::move(emoji));
    w.put("portfolioWithoutInvestment", r.portfolioWithoutInvestment);
    json::JsonValue flags = json::JsonValue::emptyArray();
    for (const VozConfigFlags flag : r.alreadySettedFlags) {
        const auto name = nameOf(flag);
        if (!name) {
            w.fail("alreadySettedFlags");
            break;
        }
        flags.append(*name);
    }
    w.put("alreadySettedFlags", std::move(flags));
    json::JsonValue candles = json::JsonValue::emptyObject();
    for (const auto& [type, candle] : r.lastCandles) {
        const WireName* name = findWireValue(optionTypeNames(), static_cast<std::int32_t>(type));
        if (!name) {
            w.fail("lastCandles");
            break;
        }
        candles.set(std::string(name->text), candle);
    }
    w.put("lastCandles", std::move(candles));
    w.put("isPriceMovementsNotification", r.isPriceMovementsNotification);
    w.put("isShowAlertsNotification", r.isShowAlertsNotification);
    json::JsonValue buttons = json::JsonValue::emptyArray();
    for (const std::string& state : r.leftPanelButtonsStates)
        buttons.append(state);
    w.put("leftPanelButtonsStates", std::move(buttons));
    if (const auto tab = nameOf(r.selectedMarketAnalysisTab))
        w.put("selectedMarketAnalysisTab", *tab);
    else
        w.fail("selectedMarketAnalysisTab");
    w.put("marginBalanceWasUsed", r.marginBalanceWasUsed);
    w.put("marginBannerWasClosed", r.marginBannerWasClosed);
    w.put("marginPlotTypeWasChanged", r.marginPlotTypeWasChanged);
    w.put("marginPositionWasOpened", r.marginPositionWasOpened);
    w.put("isPortfolioHidden", r.isPortfolioHidden);
    w.put("portfolioWasHiddenOnce", r.portfolioWasHiddenOnce);
    json::JsonValue sortsByList = json::JsonValue::emptyObject();
    for (const auto& [key, entry] : r.portfolioSort)
        sortsByList.set(key, json::JsonValue::makeArray({entry.column, entry.flag}));
    w.put("portfolioSort", std::move(sortsByList));
    w.put("lastSlowBrowserNotifyDate", r.lastSlowBrowserNotifyDate);
    w.put("isCashbackTooltipClosed", r.isCashbackTooltipClosed);
    w.put("isCashbackPromoHidden", r.isCashbackPromoHidden);
    w.put("isBlitzPromoHidden", r.isBlitzPromoHidden);
    w.put("prevCashbackState", r.prevCashbackState);
    w.put("lastDepositBonusStatus", r.lastDepositBonusStatus);
    w.put("isSignalsOpened", r.isSignalsOpened);
    w.put("isEliteClubOpened", r.isEliteClubOpened);
    w.put("wasLoyaltyNoticeHidden", r.wasLoyaltyNoticeHidden);
    w.put("wasLoyaltyNoticeShown", r.wasLoyaltyNoticeShown);
    w.put("wasBoomOptionShown", r.wasBoomOptionShown);
    if (w.failed() && error)
        *error = w.error();
    return !w.failed();
}

} // namespace F2
