#pragma once

#include "engine/json/JsonValue.h"

#include <cstdint>
#include <string>

namespace F2 {

// The record of a section whose typed form this client does not read yet: the stored "config" value as
// it came, with the format version it was stored in, so that loading, saving and the local mirror keep it
// unchanged until the section gets its own record.
struct SectionText {
    json::JsonValue config;
    std::int32_t version = 1;

    bool operator==(const SectionText& other) const {
        return version == other.version && config == other.config;
    }

    // Accepts an object only.
    static bool readJson(SectionText& record, const json::JsonValue& value, std::int32_t version,
                         std::string* error);
    static bool toJson(const SectionText& record, json::JsonValue& out, std::string* error);
};

} // namespace F2
