#pragma once

#include "services/registry/IService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace F2 {

// A restriction the chat service holds for one room type. The chat service owns its contents; the model
// query only asks whether one is held.
struct ChatRestriction {};

} // namespace F2

namespace F2::services {

// The chat rooms' live state kept by the chat service: the part the model query asks when it decides
// whether the user may write.
class IChatService : public IService {
public:
    // The start value of the room; none when the room has none.
    virtual std::optional<std::int64_t> roomStartValue(const std::string& roomId) const = 0;
    // The value the room's start value is weighed against; none while it is not known.
    virtual std::optional<double> currentValue() const = 0;
    // The restriction stored under the room type's name; null when none is.
    virtual std::shared_ptr<const ChatRestriction> restriction(const std::string& roomTypeName) const = 0;
};

} // namespace F2::services
