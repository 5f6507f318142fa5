#pragma once

#include "engine/json/JsonValue.h"

#include <string>

namespace F2 {

// The process-wide values of the running session (how the user signed in, which steps were reported),
// by text key. Main thread.
class SessionState {
public:
    // Null when nothing is stored under the key.
    static json::JsonValue getValue(const std::string& key);
    static void setValue(const std::string& key, json::JsonValue value);
    static void clear();
};

} // namespace F2
