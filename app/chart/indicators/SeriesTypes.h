#pragma once

#include <cstdint>
#include <string>

namespace vizevod {

// The type numbers of the series settings' "type" names; 33 for a name not in the table.
enum SeriesType : int32_t {
    TypeSSMA = 0,
    TypeSMA = 1,
    TypeWMA = 2,
    TypeEMA = 3,
    TypeAlligator = 4,
    TypeBB = 5,
    TypeRSI = 6,
    TypeParabolicSAR = 7,
    TypeMACD = 8,
    TypeStochastic = 9,
    TypeAwesomeOscillator = 10,
    TypeATR = 11,
    TypeADX = 12,
    TypeCCI = 13,
    TypeFractal = 14,
    TypeIchimoku = 15,
    TypeQuotes = 16,
    TypeVolume = 17,
    TypeKDJ = 18,
    TypeBelkhayateTiming = 19,
    TypeHeikinAshi = 20,
    TypeWilliamsRange = 21,
    TypeDPO = 22,
    TypeMomentum = 26,
    TypeScripted = 31,
    TypeUnknown = 33,
};

int32_t typeNumberOf(const std::string& name);
inline bool isMovingAverageType(int32_t type) {
    return type >= TypeSSMA && type <= TypeEMA;
}

} // namespace vizevod
