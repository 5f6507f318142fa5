#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace F2 {

// One pair of an enumeration's table: the value and the string that stands for it on the wire.
struct WireName {
    std::int32_t value;
    std::string_view text;
};

// The table of one enumeration, in table order. Built once from constant data, never changed.
using WireNameTable = std::span<const WireName>;

// Each enumeration that crosses a boundary as text specialises this with its table accessor.
template <typename E> struct WireNames;

// The string of the first pair holding `value`; empty when no pair does.
std::string wireNameOf(WireNameTable table, std::int32_t value);
// The value of the first pair whose string equals `text` byte for byte; 0 when none does.
std::int32_t wireValueOf(WireNameTable table, std::string_view text);
// As wireValueOf, but tells a miss apart from a pair whose value is 0.
const WireName* findWireName(WireNameTable table, std::string_view text);
const WireName* findWireValue(WireNameTable table, std::int32_t value);

template <typename E> std::string toWireName(E value) {
    return wireNameOf(WireNames<E>::table(), static_cast<std::int32_t>(value));
}

template <typename E> E fromWireName(std::string_view text) {
    return static_cast<E>(wireValueOf(WireNames<E>::table(), text));
}

} // namespace F2
