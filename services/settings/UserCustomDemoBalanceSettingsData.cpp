#include "services/settings/UserCustomDemoBalanceSettingsData.h"

#include "engine/json/ObjectInputContext.h"

namespace F2 {

bool UserCustomDemoBalanceSettingsData::readJson(UserCustomDemoBalanceSettingsData& record,
                                                 const json::JsonValue& value, std::int32_t,
                                                 std::string* error) {
    json::ObjectInputContext context(value);
    context.readAttribute("custom_demo_balance", record.custom_demo_balance);
    if (context.failed() && error)
        *error = context.error();
    return !context.failed();
}

bool UserCustomDemoBalanceSettingsData::toJson(const UserCustomDemoBalanceSettingsData& record,
                                               json::JsonValue& out, std::string*) {
    out = json::JsonValue(json::JsonValue::Object);
    out.set("custom_demo_balance", record.custom_demo_balance);
    return true;
}

} // namespace F2
