#include "services/cache/FaqReaders.h"

#include "engine/json/JsonText.h"
#include "services/cache/ManagerReaders.h"
#include "services/cache/VozFaqArticleData.h"
#include "services/cache/VozFaqQuestionData.h"
#include "services/cache/VozUserAvailabilityData.h"
#include "services/cache/VozVipManagerCertificateData.h"
#include "services/cache/VozVipManagerContactInfoData.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

TEST(FaqReadersTest, SectionsNeedIntegerIdsAndTheirMandatoryTexts) {
    struct Case {
        const char* items;
        bool ok;
        const char* error;
        std::size_t read;
    };
    const Case cases[] = {
        {R"([{"id":1,"title":"A"}])", true, "", 1},
        {R"([null,{"id":1,"title":"A","questions":null}])", true, "", 1},
        {R"([{"id":4294967297,"title":"A"}])", true, "", 1},
        {R"([{"id":"12","title":"A"}])", false, "Attribute has incompatible type: id", 0},
        {R"([{"id":true,"title":"A"}])", false, "Attribute has incompatible type: id", 0},
        {R"([{"id":[1],"title":"A"}])", false, "Attribute has incompatible type: id", 0},
        {R"([{"id":1}])", false, "Missing mandatory attribute: title", 0},
        {R"([{"id":1,"title":"A","questions":5}])", false, "Attribute has incompatible type: questions", 0},
        {R"([{"id":1,"title":"A","questions":[{"id":2,"question":"q","answer":"a"}]}])", false,
         "Missing mandatory attribute: meta", 0},
        {R"([7])", false, "Object is expected", 0},
        {R"([{"id":1,"title":"A"},{"id":2}])", false, "Missing mandatory attribute: title", 1},
        {R"({"id":1})", false, "", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<VozFaqArticleData>> sections;
        json::ErrorContext context;
        EXPECT_EQ(readFaqArticles(json::parseString(c.items), sections, context), c.ok) << c.items;
        EXPECT_EQ(context.error(), c.error) << c.items;
        EXPECT_EQ(sections.size(), c.read) << c.items;
    }
    std::vector<std::shared_ptr<VozFaqArticleData>> sections;
    json::ErrorContext context;
    ASSERT_TRUE(readFaqArticles(json::parseString(R"([{"id":4294967297,"icon":"i","title":"T","questions":[
        {"id":3,"question":"q","answer":"a","meta":"m"}]}])"),
                                sections, context));
    EXPECT_EQ(sections[0]->id, 1);
    EXPECT_EQ(sections[0]->questions[0]->meta, "m");
}

TEST(FaqReadersTest, AvailabilityTakesDefaultsForWhatItCannotRead) {
    const auto read = readUserAvailability(json::parseString(
        R"({"user_id":5,"idle_duration":30,"status":"online","selected_asset_id":76,"selected_asset_type":12345})"));
    EXPECT_EQ(read->user_id, 5);
    EXPECT_EQ(read->platform_id, -1);
    EXPECT_EQ(read->idle_duration, 30);
    EXPECT_EQ(read->selected_asset_id, 76);
    EXPECT_EQ(read->selected_asset_type, VozOptionType::Unknown);
    EXPECT_EQ(readUserAvailability(json::parseString(R"({"selected_asset_type":3})"))->selected_asset_type,
              VozOptionType::Turbo);
}

TEST(FaqReadersTest, WorkTimeJoinsConsecutiveDaysWithTheSameHours) {
    const auto ranges = parseWorkTime(json::parseString(R"({"1":["09:00","18:00"],"2":["09:00","18:00"],
        "3":["10:00","02:00"],"4":"closed","0":["-3:00","05:00"]})"));
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].firstDay, 1);
    EXPECT_EQ(ranges[0].lastDay, 2);
    EXPECT_EQ(ranges[1].endHours, 26);
    EXPECT_EQ(formatWorkTime(ranges[1].endHours, ranges[1].endMinutes), "02:00");
    EXPECT_EQ(ranges[2].firstDay, 6);
    EXPECT_EQ(ranges[2].startHours, 21);

    const auto card =
        readVipManagerContactInfo(json::parseString(R"({"managerName":"Max","managerLanguages":["en",3],
        "certificates":[{"title":"CFA"},{"title":"FRM"}],"managerWorkTime":{"1":["09:00","18:00"]}})"));
    EXPECT_EQ(card->managerLanguages, (std::vector<std::string>{"en"}));
    ASSERT_EQ(card->certificates.size(), 2u);
    EXPECT_EQ(card->certificates[1]->title, "FRM");
    EXPECT_EQ(card->managerWorkTime.at("1"), (std::vector<std::string>{"09:00", "18:00"}));
    EXPECT_TRUE(card->managerWorkTimeUTC.empty());
}

} // namespace

} // namespace F2
