#include "services/cache/VozUserData.h"

namespace F2 {

std::shared_ptr<const VozUserData> withMessagesCount(const VozUserData& previous, std::int32_t messages) {
    auto copy = std::make_shared<VozUserData>(previous);
    copy->messages = messages;
    return copy;
}

} // namespace F2
