#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

// One range of days with the same working hours: "09:00 - 18:00".
struct VozManaderWorkDaysData {
    std::int32_t firstDay = 0;
    std::int32_t lastDay = 0;
    std::string hours;
};

// The personal manager as the manager answer describes it.
struct VozVipManagerData {
    std::int32_t managerId = 0;
    std::string managerName;
    std::string managerPhone;
    std::string managerPhoto;
    std::vector<std::shared_ptr<const VozManaderWorkDaysData>> workDays;
    bool canBeRated = false;
};

// The short contact record: the manager, when the user has one.
struct VozContactInfoData {
    std::shared_ptr<const VozVipManagerData> manager;
    bool canOrderCallback = false;
};

} // namespace F2
