#pragma once

#include <cstdint>

namespace F2 {

// The state of the user's request to delete the account's data.
struct UserForgetInfoData {
    enum Status : std::int32_t { None = 0, Waiting = 1, Canceled = 2, Blocked = 3, Deleted = 4 };

    std::int64_t created = 0;
    std::int64_t expires = 0;
    std::int32_t status = None;
};

} // namespace F2
