#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

struct VozVipManagerCertificateData;
struct VozVipManagerEducationMaterialData;
struct VozVipManagerTrainingCategoryData;
struct VozVipManagerTrainingSessionData;

// The personal manager's full card.
struct VozVipManagerContactInfoData {
    using WorkTimeMap = std::map<std::string, std::vector<std::string>>;

    std::vector<std::shared_ptr<const VozVipManagerCertificateData>> certificates;
    std::vector<std::shared_ptr<const VozVipManagerTrainingSessionData>> trainingSessions;
    std::vector<std::shared_ptr<const VozVipManagerTrainingCategoryData>> trainingSessionsCategories;
    std::vector<std::shared_ptr<const VozVipManagerEducationMaterialData>> educationMaterials;
    std::string managerWorkStartDate;
    std::string managerBirthCountry;
    std::string managerBirthday;
    std::vector<std::string> managerPhotosList;
    std::vector<std::string> managerLanguages;
    bool isOnline = false;
    bool canBeRated = false;
    bool canOrderCallback = false;
    WorkTimeMap managerWorkTimeUTC;
    WorkTimeMap managerWorkTime;
    std::string managerDescription;
    std::string managerPhoto;
    std::string managerPhone;
    std::int32_t managerGender = 0;
    std::string managerName;
    std::int32_t managerId = 0;
};

} // namespace F2
