#pragma once

#include "services/model/VozOptionType.h"
#include "services/registry/IService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
class DealBase;
class DealsCommands;
struct ActiveValueSnapshot;
} // namespace F2

// The services of the instruments, quotes and deals that the trading commands call, found by interface.
namespace F2::services {

class IDealsService : public IService {
public:
    virtual DealsCommands* commands() = 0;
    // The deal of the current balance with this key; null when unknown.
    virtual std::shared_ptr<DealBase> findDeal(std::int64_t dealId, std::int32_t keyPart) = 0;
};

class IActiveValueService : public IService {
public:
    virtual std::shared_ptr<const ActiveValueSnapshot> snapshotForDeal(std::int64_t activeValueKey) = 0;
};

class ITopAssetsService : public IService {
public:
    virtual bool hasData(VozOptionType type, std::int32_t first, std::int32_t second) = 0;
    virtual void requestData(VozOptionType type, std::int32_t first, std::int32_t second) = 0;
};

// What is kept of each request by its id, for the answer's handler.
class IRequestsInfo : public IService {
public:
    // A clock time point in nanoseconds.
    virtual void setSendTime(const std::string& requestId, std::int64_t timeNs) = 0;
    virtual void setInstrumentType(const std::string& requestId, VozOptionType type) = 0;
    virtual void addDealId(const std::string& requestId, std::int64_t dealId) = 0;
    virtual void setDealIds(const std::string& requestId, const std::vector<std::int64_t>& dealIds) = 0;
};

class IMarginInstrumentService : public IService {
public:
    // Sends "get-underlying-list" for the type.
    virtual std::int32_t requestUnderlyingList(VozOptionType type) = 0;
};

} // namespace F2::services
