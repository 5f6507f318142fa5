#include "engine/ui/views/UIDelayedHandler.h"

#include "engine/ui/element/UIEnvironment.h"

namespace F2 {

UIDelayedHandler::UIDelayedHandler()
    : start(static_cast<double>(UIEnvironment::current().elapsedMs())) {}

UIDelayedHandler::~UIDelayedHandler() = default;

} // namespace F2
