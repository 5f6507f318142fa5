#include "app/chart/indicators/SeriesTypes.h"

#include <unordered_map>

namespace vizevod {

int32_t typeNumberOf(const std::string& name) {
    static const std::unordered_map<std::string, int32_t> table = {
        {"SSMA", 0},
        {"SMA", 1},
        {"WMA", 2},
        {"EMA", 3},
        {"Alligator", 4},
        {"BB", 5},
        {"RSI", 6},
        {"ParabolicSAR", 7},
        {"MACD", 8},
        {"Stochastic", 9},
        {"AwesomeOscillator", 10},
        {"ATR", 11},
        {"ADX", 12},
        {"CCI", 13},
        {"Fractal", 14},
        {"Ichimoku", 15},
        {"Quotes", 16},
        {"Volume", 17},
        {"KDJ", 18},
        {"BelkhayateTiming", 19},
        {"HeikinAshi", 20},
        {"WilliamsRange", 21},
        {"DPO", 22},
        {"Fibonacci", 23},
        {"FibonacciArc", 24},
        {"FibonacciSpiral", 25},
        {"Momentum", 26},
        {"H-Line", 27},
        {"V-Line", 28},
        {"T-Line", 29},
        {"Line", 30},
        {"Scripted", 31},
        {"", 33},
    };
    const auto it = table.find(name);
    return it == table.end() ? TypeUnknown : it->second;
}

} // namespace vizevod
