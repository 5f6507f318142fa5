#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

struct VozManaderWorkDaysData;

// The personal manager as the manager answer describes it.
struct VozVipManagerData {
    std::int32_t managerId = 0;
    std::string managerName;
    std::string managerPhone;
    std::string managerPhoto;
    std::vector<std::shared_ptr<const VozManaderWorkDaysData>> workDays;
    bool canBeRated = false;
};

} // namespace F2
