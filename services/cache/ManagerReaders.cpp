#include "services/cache/ManagerReaders.h"

#include "services/cache/VozManaderWorkDaysData.h"
#include "services/cache/VozVipManagerCertificateData.h"
#include "services/cache/VozVipManagerContactInfoData.h"
#include "services/cache/VozVipManagerData.h"
#include "services/cache/VozVipManagerEducationMaterialData.h"
#include "services/cache/VozVipManagerTrainingCategoryData.h"
#include "services/cache/VozVipManagerTrainingSessionData.h"

#include <charconv>
#include <fmt/format.h>

namespace F2 {

namespace {

std::int32_t leadingNumber(std::string_view text) {
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string text(const json::JsonValue& object, const char* key) {
    const json::JsonValue& value = object.get(key);
    return value.isScalar() && !value.isBool() ? value.toString(std::string()) : std::string();
}

std::int32_t integer(const json::JsonValue& object, const char* key) {
    const json::JsonValue& value = object.get(key);
    return value.isNumber() ? value.toInt(0) : 0;
}

bool flag(const json::JsonValue& object, const char* key) {
    const json::JsonValue& value = object.get(key);
    return (value.isBool() || value.isInteger()) && value.asBool();
}

std::vector<std::string> texts(const json::JsonValue& array) {
    std::vector<std::string> out;
    for (const json::JsonValue& element :
         array.isArray() ? array.asArray() : json::JsonValue::emptyElements()) {
        if (element.isString())
            out.push_back(element.asString());
    }
    return out;
}

VozVipManagerContactInfoData::WorkTimeMap workTimeMap(const json::JsonValue& object) {
    VozVipManagerContactInfoData::WorkTimeMap map;
    for (const auto& [key, value] : object.isObject() ? object.asObject() : json::JsonValue::emptyMembers())
        map[key] = texts(value);
    return map;
}

template <class Record, class Fill>
std::vector<std::shared_ptr<const Record>> records(const json::JsonValue& array, Fill fill) {
    std::vector<std::shared_ptr<const Record>> out;
    for (const json::JsonValue& element :
         array.isArray() ? array.asArray() : json::JsonValue::emptyElements()) {
        if (!element.isObject())
            continue;
        auto record = std::make_shared<Record>();
        fill(element, *record);
        out.push_back(std::move(record));
    }
    return out;
}

} // namespace

std::vector<WorkTimeRange> parseWorkTime(const json::JsonValue& workTime) {
    std::vector<WorkTimeRange> ranges;
    for (const auto& [day, times] :
         workTime.isObject() ? workTime.asObject() : json::JsonValue::emptyMembers()) {
        if (!times.isArray() || times.size() != 2)
            continue;
        const std::string start = times.at(0).toString(std::string());
        const std::string end = times.at(1).toString(std::string());
        if (start.size() < 5 || start.size() > 6 || end.size() < 5 || end.size() > 6)
            continue;
        WorkTimeRange range;
        range.startHours = leadingNumber(std::string_view(start).substr(0, 2));
        range.startMinutes = leadingNumber(std::string_view(start).substr(3));
        range.endHours = leadingNumber(std::string_view(end).substr(0, 2));
        range.endMinutes = leadingNumber(std::string_view(end).substr(3));
        std::int32_t dayNumber = leadingNumber(day);
        if (range.endHours * 60 + range.endMinutes < range.startHours * 60 + range.startMinutes)
            range.endHours += 24;
        if (range.startHours < 0) {
            dayNumber = (dayNumber + 6) % 7;
            range.startHours += 24;
            range.endHours += 24;
        }
        dayNumber = ((dayNumber % 7) + 7) % 7;
        if (!ranges.empty()) {
            WorkTimeRange& last = ranges.back();
            if (dayNumber == last.lastDay + 1 && last.startHours == range.startHours &&
                last.startMinutes == range.startMinutes && last.endHours == range.endHours &&
                last.endMinutes == range.endMinutes) {
                last.lastDay = dayNumber;
                continue;
            }
        }
        range.firstDay = range.lastDay = dayNumber;
        ranges.push_back(range);
    }
    return ranges;
}

std::string formatWorkTime(std::int32_t hours, std::int32_t minutes) {
    return fmt::format("{:02d}:{:02d}", ((hours % 24) + 24) % 24, ((minutes % 60) + 60) % 60);
}

std::shared_ptr<const VozVipManagerData> readVipManager(const json::JsonValue& result) {
    auto manager = std::make_shared<VozVipManagerData>();
    manager->managerId = result.get("managerId").isNumber() ? result.get("managerId").toInt(0) : 0;
    manager->managerName = text(result, "managerName");
    manager->managerPhone = text(result, "managerPhone");
    manager->managerPhoto = text(result, "managerPhoto");
    for (const WorkTimeRange& range : parseWorkTime(result.get("managerWorkTime"))) {
        auto days = std::make_shared<VozManaderWorkDaysData>();
        days->firstDay = range.firstDay;
        days->lastDay = range.lastDay;
        days->hours = formatWorkTime(range.startHours, range.startMinutes) + " - " +
                      formatWorkTime(range.endHours, range.endMinutes);
        manager->workDays.push_back(std::move(days));
    }
    manager->canBeRated = flag(result, "canBeRated");
    return manager;
}

std::shared_ptr<const VozVipManagerContactInfoData> readVipManagerContactInfo(const json::JsonValue& result) {
    auto card = std::make_shared<VozVipManagerContactInfoData>();
    card->certificates = records<VozVipManagerCertificateData>(
        result.get("certificates"), [](const json::JsonValue& e, VozVipManagerCertificateData& r) {
            r.logo = text(e, "logo");
            r.title = text(e, "title");
            r.description = text(e, "description");
        });
    card->trainingSessions = records<VozVipManagerTrainingSessionData>(
        result.get("trainingSessions"), [](const json::JsonValue& e, VozVipManagerTrainingSessionData& r) {
            r.id = integer(e, "id");
            r.categoryId = integer(e, "categoryId");
            r.title = text(e, "title");
            r.description = text(e, "description");
            r.logo = text(e, "logo");
            r.duration = integer(e, "duration");
        });
    card->trainingSessionsCategories = records<VozVipManagerTrainingCategoryData>(
        result.get("trainingSessionsCategories"),
        [](const json::JsonValue& e, VozVipManagerTrainingCategoryData& r) {
            r.id = integer(e, "id");
            r.title = text(e, "title");
            r.logo = text(e, "logo");
        });
    card->educationMaterials = records<VozVipManagerEducationMaterialData>(
        result.get("educationMaterials"),
        [](const json::JsonValue& e, VozVipManagerEducationMaterialData& r) {
            r.id = integer(e, "id");
            r.title = text(e, "title");
            r.description = text(e, "description");
            r.size = integer(e, "size");
            r.url = text(e, "url");
            r.logo = text(e, "logo");
        });
    card->managerWorkStartDate = text(result, "managerWorkStartDate");
    card->managerBirthCountry = text(result, "managerBirthCountry");
    card->managerBirthday = text(result, "managerBirthday");
    card->managerPhotosList = texts(result.get("managerPhotosList"));
    card->managerLanguages = texts(result.get("managerLanguages"));
    card->isOnline = flag(result, "isOnline");
    card->canBeRated = flag(result, "canBeRated");
    card->canOrderCallback = flag(result, "canOrderCallback");
    card->managerWorkTimeUTC = workTimeMap(result.get("managerWorkTimeUTC"));
    card->managerWorkTime = workTimeMap(result.get("managerWorkTime"));
    card->managerDescription = text(result, "managerDescription");
    card->managerPhoto = text(result, "managerPhoto");
    card->managerPhone = text(result, "managerPhone");
    card->managerGender = integer(result, "managerGender");
    card->managerName = text(result, "managerName");
    card->managerId = integer(result, "managerId");
    return card;
}

} // namespace F2
