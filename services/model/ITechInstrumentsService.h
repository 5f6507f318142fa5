#pragma once

#include "services/registry/IService.h"

#include <cstdint>
#include <string>

namespace F2::services {

// What the chart's indicator templates tell about one indicator.
struct TechInstrumentInfo {
    // The indicator's type as the template service names it; empty when it has no name.
    std::string type;
};

// The chart's indicator-template service, as far as the analytics of the indicator dialogs ask it.
class ITechInstrumentsService : public IService {
public:
    // Fills `info` and answers true when the indicator is known.
    virtual bool findIndicator(std::int64_t indicatorId, TechInstrumentInfo& info) const = 0;
};

} // namespace F2::services
