#include "services/model/WireNameTable.h"

namespace F2 {

const WireName* findWireName(WireNameTable table, std::string_view text) {
    for (const WireName& entry : table) {
        // string_view equality compares the lengths before the bytes.
        if (entry.text == text)
            return &entry;
    }
    return nullptr;
}

const WireName* findWireValue(WireNameTable table, std::int32_t value) {
    for (const WireName& entry : table) {
        if (entry.value == value)
            return &entry;
    }
    return nullptr;
}

std::string wireNameOf(WireNameTable table, std::int32_t value) {
    const WireName* entry = findWireValue(table, value);
    return entry ? std::string(entry->text) : std::string();
}

std::int32_t wireValueOf(WireNameTable table, std::string_view text) {
    const WireName* entry = findWireName(table, text);
    return entry ? entry->value : 0;
}

} // namespace F2
