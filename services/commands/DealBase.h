#pragma once

#include <cstdint>
#include <memory>

namespace F2 {

// The current value of an asset at one moment, as the deal commands price a sale with it.
struct ActiveValueSnapshot;

// A deal of any product, as the trading commands reach it.
class DealBase {
public:
    virtual ~DealBase() = default;
    // The key of the deal's asset in the active value service.
    virtual std::int64_t activeValueKey() const = 0;
};

} // namespace F2
