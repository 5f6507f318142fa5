#include "services/settings/YearlyFeeConfigurationData.h"

#include "engine/json/AttributeReaders.h"

namespace F2 {

namespace {

bool sameAmounts(const YearlyFeeConfigurationData::Amounts& a, const YearlyFeeConfigurationData::Amounts& b) {
    if (a.size() != b.size())
        return false;
    auto theirs = b.begin();
    for (const auto& [key, amount] : a) {
        if (key != theirs->first || amount.compare(theirs->second) != dvcalc::CompareResult::Equal)
            return false;
        ++theirs;
    }
    return true;
}

bool readAmount(const json::JsonValue& value, dvcalc::BigDecimal& amount) {
    switch (value.type()) {
    case json::JsonValue::String:
        amount = dvcalc::BigDecimal::fromString(value.asString().c_str());
        return true;
    case json::JsonValue::Int64:
    case json::JsonValue::UInt64:
        amount = dvcalc::BigDecimal(value.asInt64());
        return true;
    case json::JsonValue::Double:
        amount = dvcalc::BigDecimal::fromDouble(value.asDouble(), 16, dvcalc::RoundingMode::HalfAwayFromZero);
        return true;
    default:
        return false;
    }
}

// Leaves the map alone when the key is absent or null.
bool readAmounts(const json::JsonValue& config, const char* key, YearlyFeeConfigurationData::Amounts& amounts,
                 std::string& error) {
    const json::JsonValue& object = config.get(key);
    if (object.isNull())
        return true;
    if (!object.isObject()) {
        error = std::string(json::kIncompatibleAttributeType) + key;
        return false;
    }
    amounts.clear();
    for (const auto& [name, value] : object.asObject()) {
        dvcalc::BigDecimal amount;
        if (!readAmount(value, amount)) {
            error = std::string(json::kIncompatibleAttributeType) + key;
            return false;
        }
        amounts.emplace(name, std::move(amount));
    }
    return true;
}

json::JsonValue amountsJson(const YearlyFeeConfigurationData::Amounts& amounts) {
    json::JsonValue object(json::JsonValue::Object);
    for (const auto& [key, amount] : amounts)
        object.set(key, amount.toString());
    return object;
}

} // namespace

bool YearlyFeeConfigurationData::operator==(const YearlyFeeConfigurationData& other) const {
    return sameAmounts(yearlyFeeLong, other.yearlyFeeLong) &&
           sameAmounts(yearlyFeeShort, other.yearlyFeeShort);
}

bool YearlyFeeConfigurationData::readJson(YearlyFeeConfigurationData& record, const json::JsonValue& value,
                                          std::int32_t, std::string* error) {
    std::string failure;
    if (!value.isObject())
        failure = json::kObjectExpected;
    else if (readAmounts(value, "yearlyFeeLong", record.yearlyFeeLong, failure))
        readAmounts(value, "yearlyFeeShort", record.yearlyFeeShort, failure);
    if (!failure.empty() && error)
        *error = failure;
    return failure.empty();
}

bool YearlyFeeConfigurationData::toJson(const YearlyFeeConfigurationData& record, json::JsonValue& out,
                                        std::string*) {
    out = json::JsonValue(json::JsonValue::Object);
    out.set("yearlyFeeLong", amountsJson(record.yearlyFeeLong));
    out.set("yearlyFeeShort", amountsJson(record.yearlyFeeShort));
    return true;
}

} // namespace F2
