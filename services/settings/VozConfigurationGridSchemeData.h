#pragma once

#include "engine/json/JsonValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

// One chart pane of the grid. Shared between grid records: a record built by a setter keeps the panes of
// the record it came from.
struct VozConfigurationOfPlotterData {
    std::int32_t activeId = 0;
    std::string activeType;
    bool isMinimized = false;
    std::string plotType;
    bool emptyCandles = false;
    std::int32_t candleDuration = 0;
    double timeScale = 0;
    std::string indicators;
    std::string scriptedIndicators;
    std::vector<float> stackPanelSizes;
    std::string lineColor;
    float lineWidth = 0;
    std::string candleColorUp;
    std::string candleColorDown;
    bool emptyHACandles = false;
    std::string candleHAColorUp;
    std::string candleHAColorDown;
    std::string chartPriceType;
};

// "traderoom_gl_grid": the grid of charts. Immutable once installed. Panes compare by identity, so a pane
// replaced by an equal copy counts as a change.
struct VozConfigurationGridSchemeData {
    using Plotters = std::vector<std::shared_ptr<VozConfigurationOfPlotterData>>;

    std::string name;
    std::string gridSchemeName;
    std::vector<float> gridSchemeRows;
    std::vector<float> gridSchemeColumns;
    std::int32_t fixedNumberOfPlotters = 0;
    Plotters plotters;
    std::int32_t selectedActiveId = 0;
    std::string selectedActiveType;

    bool operator==(const VozConfigurationGridSchemeData&) const = default;

    std::shared_ptr<const VozConfigurationGridSchemeData> withFixedNumberOfPlotters(std::int32_t count) const;
    // A copy with one member changed by `change`.
    template <typename F> std::shared_ptr<const VozConfigurationGridSchemeData> with(F&& change) const {
        auto copy = std::make_shared<VozConfigurationGridSchemeData>(*this);
        change(*copy);
        return copy;
    }

    // Every key optional; a pane that fails makes "plotters" the failing key. The version is not read.
    static bool readJson(VozConfigurationGridSchemeData& record, const json::JsonValue& value,
                         std::int32_t version, std::string* error);
    static bool toJson(const VozConfigurationGridSchemeData& record, json::JsonValue& out,
                       std::string* error);
};

} // namespace F2
