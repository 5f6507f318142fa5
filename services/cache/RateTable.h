#pragma once

#include "services/model/Fnv1a.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace F2 {

// The deposit screens' conversion rates by currency code.
class RateTable {
public:
    void setRate(const std::string& currency, double rate) { m_rates[currency] = rate; }
    // amount / rate rounded half away from zero; 0 for an unknown code or a rate not above 0.00001.
    double divideByRate(const std::string& currency, double amount) const;
    // amount * rate; 0 under the same conditions.
    double multiplyByRate(const std::string& currency, double amount) const;

private:
    struct Fnv1a {
        std::size_t operator()(std::string_view text) const { return fnv1a(text); }
    };
    const double* usableRate(const std::string& currency) const;

    std::unordered_map<std::string, double, Fnv1a> m_rates;
};

} // namespace F2
