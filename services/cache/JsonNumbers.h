#pragma once

#include "engine/json/JsonValue.h"

namespace F2 {

// A JSON integer that fits a signed 32-bit integer (the caches' ids).
bool isInt32(const json::JsonValue& value);

} // namespace F2
