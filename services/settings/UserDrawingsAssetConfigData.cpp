#include "services/settings/UserDrawingsAssetConfigData.h"

#include "engine/json/ObjectInputContext.h"

#include <cmath>

namespace F2 {

namespace {

// A mandatory array attribute; null after recording the failure.
const json::JsonValue* readArray(json::ObjectInputContext& context, const char* key) {
    if (context.failed())
        return nullptr;
    const json::JsonValue& object = context.value();
    if (!object.isObject()) {
        context.setError(json::kObjectExpected);
        return nullptr;
    }
    const json::JsonValue& value = object.get(key);
    if (!object.contains(key))
        context.setError(json::kMissingMandatoryAttribute + std::string(key));
    else if (value.isNull())
        context.setError(json::kAttributeNotNullable + std::string(key));
    else if (!value.isArray())
        context.setError(json::kIncompatibleAttributeType + std::string(key));
    else
        return &value;
    return nullptr;
}

void readFlag(json::ObjectInputContext& context, const char* key, bool& flag) {
    std::int32_t value = 0;
    if (context.readAttribute(key, value))
        flag = value != 0;
}

void readFigure(json::ObjectInputContext& context, VizEvodFigureData& figure) {
    context.readAttribute("t", figure.t);
    double width = 0.0;
    if (context.readAttribute("w", width)) {
        figure.w = static_cast<float>(width);
        if (std::isnan(figure.w))
            context.setError(json::kIncompatibleAttributeType + std::string("w"));
    }
    if (!context.failed()) {
        const json::JsonValue& color = context.value().get("color");
        if (!context.value().contains("color"))
            context.setError(json::kMissingMandatoryAttribute + std::string("color"));
        else if (color.isNull())
            context.setError(json::kAttributeNotNullable + std::string("color"));
        else if (!color.isScalar())
            context.setError(json::kIncompatibleAttributeType + std::string("color"));
        else
            figure.color = static_cast<std::uint32_t>(color.asUInt64());
    }
    readFlag(context, "hide", figure.hide);
    readFlag(context, "lock", figure.lock);
    if (const json::JsonValue* points = readArray(context, "p")) {
        for (const json::JsonValue& element : points->asArray()) {
            json::ObjectInputContext pointContext(element);
            VizEvodFigureData::Point point;
            pointContext.readAttribute("x", point.x);
            pointContext.readAttribute("y", point.y);
            pointContext.passErrorTo(context);
            if (context.failed())
                return;
            figure.p.push_back(point);
        }
    }
}

void readEntry(json::ObjectInputContext& context, UserDrawingsAssetConfigData::Entry& entry) {
    context.readOptionalAttribute("key", entry.key);
    context.readOptionalAttribute("id", entry.id);
    if (const json::JsonValue* figures = readArray(context, "figures")) {
        for (const json::JsonValue& element : figures->asArray()) {
            json::ObjectInputContext figureContext(element);
            VizEvodFigureData figure;
            readFigure(figureContext, figure);
            figureContext.passErrorTo(context);
            if (context.failed())
                return;
            entry.figures.push_back(std::move(figure));
        }
    }
}

bool sameFigure(const VizEvodFigureData& a, const VizEvodFigureData& b) {
    if (a.t != b.t || a.w != b.w || a.color != b.color || a.hide != b.hide || a.lock != b.lock ||
        a.p.size() != b.p.size())
        return false;
    for (std::size_t i = 0; i < a.p.size(); ++i) {
        if (a.p[i].x != b.p[i].x || a.p[i].y != b.p[i].y)
            return false;
    }
    return true;
}

} // namespace

bool UserDrawingsAssetConfigData::operator==(const UserDrawingsAssetConfigData& other) const {
    if (data.size() != other.data.size())
        return false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto& mine = data[i].figures;
        const auto& theirs = other.data[i].figures;
        if (mine.size() != theirs.size())
            return false;
        for (std::size_t j = 0; j < mine.size(); ++j) {
            if (!sameFigure(mine[j], theirs[j]))
                return false;
        }
    }
    return true;
}

bool UserDrawingsAssetConfigData::readJson(UserDrawingsAssetConfigData& record, const json::JsonValue& value,
                                           std::int32_t, std::string* error) {
    json::ObjectInputContext context(value);
    if (const json::JsonValue* entries = readArray(context, "data")) {
        record.data.clear();
        record.data.reserve(entries->size());
        for (const json::JsonValue& element : entries->asArray()) {
            json::ObjectInputContext entryContext(element);
            Entry entry;
            readEntry(entryContext, entry);
            entryContext.passErrorTo(context);
            if (context.failed())
                break;
            record.data.push_back(std::move(entry));
        }
    }
    if (context.failed() && error)
        *error = context.error();
    return !context.failed();
}

bool UserDrawingsAssetConfigData::toJson(const UserDrawingsAssetConfigData& record, json::JsonValue& out,
                                         std::string* error) {
    json::JsonValue entries = json::JsonValue::emptyArray();
    for (const Entry& entry : record.data) {
        json::JsonValue figures = json::JsonValue::emptyArray();
        for (const VizEvodFigureData& figure : entry.figures) {
            json::JsonValue points = json::JsonValue::emptyArray();
            for (const VizEvodFigureData::Point& point : figure.p)
                points.append(json::JsonValue{{"x", point.x}, {"y", point.y}});
            json::JsonValue object(json::JsonValue::Object);
            object.set("t", figure.t);
            object.set("w", static_cast<double>(figure.w));
            object.set("color", figure.color);
            object.set("hide", figure.hide ? 1 : 0);
            object.set("lock", figure.lock ? 1 : 0);
            object.set("p", std::move(points));
            figures.append(std::move(object));
        }
        json::JsonValue object(json::JsonValue::Object);
        object.set("key", entry.key);
        object.set("id", entry.id);
        object.set("figures", std::move(figures));
        entries.append(std::move(object));
    }
    out = json::JsonValue(json::JsonValue::Object);
    out.set("data", std::move(entries));
    if (error)
        error->clear();
    return true;
}

} // namespace F2
