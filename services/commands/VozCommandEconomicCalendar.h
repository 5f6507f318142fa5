#pragma once

#include "services/commands/VozBusCommand.h"

namespace F2 {

// The economic calendar's command; its calls are made by the calendar service itself.
class VozCommandEconomicCalendar : public VozBusCommand {
public:
    using VozBusCommand::VozBusCommand;
};

} // namespace F2
