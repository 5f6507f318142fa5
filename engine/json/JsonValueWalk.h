#pragma once

#include "engine/json/JsonNumberText.h"
#include "engine/json/JsonValue.h"

#include <cmath>
#include <cstddef>
#include <rapidjson/rapidjson.h>
#include <utility>
#include <vector>

namespace F2::json {

enum class NonFiniteDoubles {
    AsLiterals, // NaN, Infinity, -Infinity
    AsNull,     // keeps the text standard JSON
};

// Writes a value into a RapidJSON writer. The walk keeps its own stack so that a deep tree built
// in code cannot exhaust the call stack.
template <class Writer>
void writeJsonValue(Writer& writer, const JsonValue& root, NonFiniteDoubles nonFinite) {
    auto writeNonFinite = [&](double value) {
        if (nonFinite == NonFiniteDoubles::AsNull)
            writer.Null();
        else if (std::isnan(value))
            writer.RawValue("NaN", 3, rapidjson::kNumberType);
        else if (value > 0)
            writer.RawValue("Infinity", 8, rapidjson::kNumberType);
        else
            writer.RawValue("-Infinity", 9, rapidjson::kNumberType);
    };

    auto writeScalar = [&](const JsonValue& value) {
        switch (value.type()) {
        case JsonValue::Bool:
            writer.Bool(value.asBool());
            break;
        case JsonValue::Int64:
            writer.Int64(value.asInt64());
            break;
        case JsonValue::UInt64:
            writer.Uint64(value.asUInt64());
            break;
        case JsonValue::Double:
            if (!std::isfinite(value.asDouble())) {
                writeNonFinite(value.asDouble());
            } else {
                char text[kJsonDoubleCapacity];
                const size_t length = writeJsonDouble(value.asDouble(), text);
                writer.RawValue(text, length, rapidjson::kNumberType);
            }
            break;
        case JsonValue::String: {
            const std::string& text = value.asString();
            writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
            break;
        }
        default:
            writer.Null();
            break;
        }
    };

    struct Frame {
        const JsonValue* container;
        size_t next;
    };
    std::vector<Frame> stack;
    auto open = [&](const JsonValue& value) {
        if (value.isObject()) {
            writer.StartObject();
            stack.push_back({&value, 0});
        } else if (value.isArray()) {
            writer.StartArray();
            stack.push_back({&value, 0});
        } else {
            writeScalar(value);
        }
    };

    open(root);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const JsonValue& container = *frame.container;
        if (frame.next >= container.size()) {
            if (container.isObject())
                writer.EndObject();
            else
                writer.EndArray();
            stack.pop_back();
            continue;
        }
        size_t index = frame.next++;
        if (container.isObject()) {
            const JsonValue::Member& member = container.asObject()[index];
            writer.Key(member.first.data(), static_cast<rapidjson::SizeType>(member.first.size()));
            open(member.second);
        } else {
            open(container.asArray()[index]);
        }
    }
}

} // namespace F2::json
