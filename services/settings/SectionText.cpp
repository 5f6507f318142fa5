#include "services/settings/SectionText.h"

namespace F2 {

bool SectionText::readJson(SectionText& record, const json::JsonValue& value, std::int32_t version,
                           std::string* error) {
    if (!value.isObject()) {
        if (error)
            *error = "Object is expected";
        return false;
    }
    record.config = value;
    record.version = version;
    return true;
}

bool SectionText::toJson(const SectionText& record, json::JsonValue& out, std::string* error) {
    if (!record.config.isObject()) {
        if (error)
            *error = "Object is expected";
        return false;
    }
    out = record.config;
    return true;
}

} // namespace F2
