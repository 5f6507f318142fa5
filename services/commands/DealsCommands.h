#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace F2 {

class DealBase;
struct ActiveValueSnapshot;

// The builders of the deal requests. Each writes the request id into `result`, left empty when the
// request could not be made.
class DealsCommands {
public:
    virtual ~DealsCommands() = default;
    virtual void sellOptions(std::string& result, const std::unordered_set<std::int64_t>& optionIds,
                             std::shared_ptr<const ActiveValueSnapshot> value) = 0;
    virtual void rolloverOption(std::string& result, std::int32_t key, std::int32_t value) = 0;
    virtual void closeDeals(std::string& result, const std::unordered_set<std::int64_t>& dealIds,
                            std::shared_ptr<DealBase> deal, const std::string& instrumentType) = 0;
};

} // namespace F2
