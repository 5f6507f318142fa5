#include "services/settings/VozConfigurationGridSchemeData.h"

#include "engine/json/ObjectInputContext.h"

#include <cmath>

namespace F2 {

namespace {

void incompatible(json::ErrorContext& context, const char* key) {
    context.setError(std::string("Attribute has incompatible type: ") + key);
}

// Numbers and booleans, each a float that is a number.
void readFloats(json::ObjectInputContext& context, const char* key, std::vector<float>& target) {
    if (context.failed())
        return;
    if (!context.value().isObject()) {
        context.setError("Object is expected");
        return;
    }
    const json::JsonValue& value = context.value().get(key);
    if (value.isNull())
        return;
    std::vector<float> read;
    bool valid = value.isArray();
    for (const json::JsonValue& element : value.asArray()) {
        const float number =
            element.isNumber() || element.isBool() ? static_cast<float>(element.asDouble()) : NAN;
        valid = valid && !std::isnan(number);
        read.push_back(number);
    }
    if (!valid)
        return incompatible(context, key);
    target = std::move(read);
}

void readFloat(json::ObjectInputContext& context, const char* key, float& target) {
    double value = target;
    if (context.readOptionalAttribute(key, value))
        target = static_cast<float>(value);
}

bool readPlotter(VozConfigurationOfPlotterData& plotter, const json::JsonValue& value) {
    json::ObjectInputContext context(value);
    context.readOptionalAttribute("activeId", plotter.activeId);
    context.readOptionalAttribute("activeType", plotter.activeType);
    context.readOptionalAttribute("isMinimized", plotter.isMinimized);
    context.readOptionalAttribute("plotType", plotter.plotType);
    context.readOptionalAttribute("emptyCandles", plotter.emptyCandles);
    context.readOptionalAttribute("candleDuration", plotter.candleDuration);
    context.readOptionalAttribute("timeScale", plotter.timeScale);
    context.readOptionalAttribute("indicators", plotter.indicators);
    context.readOptionalAttribute("scriptedIndicators", plotter.scriptedIndicators);
    readFloats(context, "stackPanelSizes", plotter.stackPanelSizes);
    context.readOptionalAttribute("lineColor", plotter.lineColor);
    readFloat(context, "lineWidth", plotter.lineWidth);
    context.readOptionalAttribute("candleColorUp", plotter.candleColorUp);
    context.readOptionalAttribute("candleColorDown", plotter.candleColorDown);
    context.readOptionalAttribute("emptyHACandles", plotter.emptyHACandles);
    context.readOptionalAttribute("candleHAColorUp", plotter.candleHAColorUp);
    context.readOptionalAttribute("candleHAColorDown", plotter.candleHAColorDown);
    context.readOptionalAttribute("chartPriceType", plotter.chartPriceType);
    return !context.failed();
}

void readPlotters(json::ObjectInputContext& context, VozConfigurationGridSchemeData::Plotters& target) {
    if (context.failed())
        return;
    const json::JsonValue& value = context.value().get("plotters");
    if (value.isNull())
        return;
    if (!value.isArray())
        return incompatible(context, "plotters");
    target.clear();
    for (const json::JsonValue& element : value.asArray()) {
        if (element.isNull()) {
            target.push_back(nullptr);
            continue;
        }
        auto plotter = std::make_shared<VozConfigurationOfPlotterData>();
        if (!readPlotter(*plotter, element))
            return incompatible(context, "plotters");
        target.push_back(std::move(plotter));
    }
}

json::JsonValue floats(const std::vector<float>& values) {
    json::JsonValue array = json::JsonValue::emptyArray();
    for (const float value : values)
        array.append(static_cast<double>(value));
    return array;
}

json::JsonValue plotterJson(const VozConfigurationOfPlotterData& plotter) {
    json::JsonValue out(json::JsonValue::Object);
    out.set("activeId", plotter.activeId);
    out.set("activeType", plotter.activeType);
    out.set("isMinimized", plotter.isMinimized);
    out.set("plotType", plotter.plotType);
    out.set("emptyCandles", plotter.emptyCandles);
    out.set("candleDuration", plotter.candleDuration);
    out.set("timeScale", plotter.timeScale);
    out.set("indicators", plotter.indicators);
    out.set("scriptedIndicators", plotter.scriptedIndicators);
    out.set("stackPanelSizes", floats(plotter.stackPanelSizes));
    out.set("lineColor", plotter.lineColor);
    out.set("lineWidth", static_cast<double>(plotter.lineWidth));
    out.set("candleColorUp", plotter.candleColorUp);
    out.set("candleColorDown", plotter.candleColorDown);
    out.set("emptyHACandles", plotter.emptyHACandles);
    out.set("candleHAColorUp", plotter.candleHAColorUp);
    out.set("candleHAColorDown", plotter.candleHAColorDown);
    out.set("chartPriceType", plotter.chartPriceType);
    return out;
}

} // namespace

std::shared_ptr<const VozConfigurationGridSchemeData>
VozConfigurationGridSchemeData::withFixedNumberOfPlotters(std::int32_t count) const {
    return with([count](VozConfigurationGridSchemeData& record) { record.fixedNumberOfPlotters = count; });
}

bool VozConfigurationGridSchemeData::readJson(VozConfigurationGridSchemeData& record,
                                              const json::JsonValue& value, std::int32_t,
                                              std::string* error) {
    json::ObjectInputContext context(value);
    context.readOptionalAttribute("name", record.name);
    context.readOptionalAttribute("gridSchemeName", record.gridSchemeName);
    readFloats(context, "gridSchemeRows", record.gridSchemeRows);
    readFloats(context, "gridSchemeColumns", record.gridSchemeColumns);
    context.readOptionalAttribute("fixedNumberOfPlotters", record.fixedNumberOfPlotters);
    readPlotters(context, record.plotters);
    context.readOptionalAttribute("selectedActiveId", record.selectedActiveId);
    context.readOptionalAttribute("selectedActiveType", record.selectedActiveType);
    if (context.failed() && error)
        *error = context.error();
    return !context.failed();
}

bool VozConfigurationGridSchemeData::toJson(const VozConfigurationGridSchemeData& record,
                                            json::JsonValue& out, std::string*) {
    json::JsonValue plotters = json::JsonValue::emptyArray();
    for (const auto& plotter : record.plotters)
        plotters.append(plotter ? plotterJson(*plotter) : json::JsonValue());
    out = json::JsonValue(json::JsonValue::Object);
    out.set("name", record.name);
    out.set("gridSchemeName", record.gridSchemeName);
    out.set("gridSchemeRows", floats(record.gridSchemeRows));
    out.set("gridSchemeColumns", floats(record.gridSchemeColumns));
    out.set("fixedNumberOfPlotters", record.fixedNumberOfPlotters);
    out.set("plotters", std::move(plotters));
    out.set("selectedActiveId", record.selectedActiveId);
    out.set("selectedActiveType", record.selectedActiveType);
    return true;
}

} // namespace F2
