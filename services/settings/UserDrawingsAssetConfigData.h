#pragma once

#include "engine/json/JsonValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// One figure drawn on an asset's chart, as the chart's drawing tools store it.
struct VizEvodFigureData {
    // A point's x is its time in milliseconds; y is the price.
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };
    std::int32_t t = 0;
    float w = 0.0f;
    std::uint32_t color = 0;
    bool hide = false;
    bool lock = false;
    std::vector<Point> p;
};

// "drawings-asset-<id>": the figures drawn on one asset's chart, in groups. Records compare by their
// figures only: a group's key and id take no part, and a NaN coordinate never compares equal.
struct UserDrawingsAssetConfigData {
    struct Entry {
        std::string key;
        std::int32_t id = -1;
        std::vector<VizEvodFigureData> figures;
    };
    std::vector<Entry> data;

    bool operator==(const UserDrawingsAssetConfigData& other) const;

    // A failure anywhere rejects the whole section.
    static bool readJson(UserDrawingsAssetConfigData& record, const json::JsonValue& value,
                         std::int32_t version, std::string* error);
    static bool toJson(const UserDrawingsAssetConfigData& record, json::JsonValue& out, std::string* error);
};

} // namespace F2
