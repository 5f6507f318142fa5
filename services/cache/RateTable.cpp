#include "services/cache/RateTable.h"

#include <cmath>

namespace F2 {

const double* RateTable::usableRate(const std::string& currency) const {
    const auto found = m_rates.find(currency);
    return found != m_rates.end() && found->second > 0.00001 ? &found->second : nullptr;
}

double RateTable::divideByRate(const std::string& currency, double amount) const {
    const double* rate = usableRate(currency);
    return rate ? std::round(amount / *rate) : 0.0;
}

double RateTable::multiplyByRate(const std::string& currency, double amount) const {
    const double* rate = usableRate(currency);
    return rate ? amount * *rate : 0.0;
}

} // namespace F2
