#pragma once

#include "services/model/WireNameTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace F2 {

// The instrument and option type. 0 stands for an unknown or absent type and has no wire name.
enum class VozOptionType : std::int32_t {
    Unknown = 0,
    Binary = 1,
    Turbo = 3,
    Digital = 7,
    Cfd = 8,
    Forex = 9,
    Crypto = 10,
    FxOption = 12,
    MarginalForex = 15,
    MarginalCfd = 16,
    MarginalCrypto = 17,
    ExchangeOption = 18,
    Blitz = 19,
    Boom = 999,
};

WireNameTable optionTypeNames();
template <> struct WireNames<VozOptionType> {
    static WireNameTable table() { return optionTypeNames(); }
};

// The table form ("binary", "cfd"): local-storage keys, analytics parameters, list types.
std::string optionTypeToString(VozOptionType type);
// Exact table names only: "binary-option" is unknown here.
VozOptionType optionTypeFromString(std::string_view text);
// The form requests carry: the table form with "-option" appended for binary and turbo.
std::string optionTypeToWireName(VozOptionType type);
// Either form: "binary" and "binary-option" both give Binary.
VozOptionType parseOptionType(std::string_view text);
bool isKnownOptionType(VozOptionType type);

// The margin instrument types 15, 16 and 17.
bool isMarginalOptionType(VozOptionType type);
// Their table names, which are also their microservice names; empty for any other type.
std::string marginalTypeName(VozOptionType type);

} // namespace F2
