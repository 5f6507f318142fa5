#pragma once

#include <memory>

namespace F2 {

struct VozVipManagerData;

// The short contact record: the manager, when the user has one.
struct VozContactInfoData {
    std::shared_ptr<const VozVipManagerData> manager;
    bool canOrderCallback = false;
};

} // namespace F2
