// Fuzz entry for the JSON readers; built only on request, e.g.
// clang++ -std=c++20 -fsanitize=fuzzer,address -I. engine/json/JsonReaderFuzz.cpp engine/json/*.cpp ...
#include "engine/json/IndicatorJsonText.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTree.h"
#include "engine/json/JsonValueSaxHandler.h"
#include "engine/json/WSMessage.h"
#include "engine/json/testing/SameJsonTree.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

template <unsigned Flags> void compareReaders(const std::string& text) {
    const F2::json::SaxParseOutcome used = F2::json::parseWithFlags<Flags>(text.data(), text.size());
    const F2::json::SaxParseOutcome rapid = F2::json::parseWithRapidJson<Flags>(text.data(), text.size());
    if (!F2::json::sameReadingAsRapidJson(used, rapid))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    compareReaders<rapidjson::kParseNanAndInfFlag>(text);
    compareReaders<rapidjson::kParseNoFlags>(text);

    bool ok = false;
    std::string error;
    F2::json::JsonValue value = F2::json::parseString(text, &ok, &error);
    if (ok) {
        // What was written must read back to the very same value: written again, the text is the
        // same byte for byte (every double included).
        const F2::json::ByteArray written = F2::json::serialize(value, false);
        F2::json::JsonValue again = F2::json::parseBytes(written, &ok, &error);
        if (!ok || F2::json::serialize(again, false) != written)
            __builtin_trap();
        (void)F2::json::serialize(again, true);
    }

    F2::json::JsonValue strict = F2::json::jsonFromString(text, &ok, &error);
    (void)F2::json::jsonToText(strict, true);

    WSMessage message = WSMessage::fromText(text.data(), text.size());
    (void)message.toLogString();
    (void)WSMessage::fromSockJSFrame(text.data(), text.size());

    json_tree_free(json_tree_parse(text.c_str()));
    return 0;
}
