#include "engine/text/PluralRules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2::l10n::details {
namespace {

// Expected categories for 0, 1, 2, 3, 4, 5, 11, 21, 22, 101, 111, 1000, -1, -10 and 1.5.
const std::vector<double> numbers = {0, 1, 2, 3, 4, 5, 11, 21, 22, 101, 111, 1000, -1, -10, 1.5};

struct LocaleCase {
    const char* locale;
    std::vector<const char*> categories;
};

class PluralCategoryTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(PluralCategoryTest, CategoryPerNumber) {
    const auto& expected = GetParam().categories;
    ASSERT_EQ(expected.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(pluralCategory(GetParam().locale, numbers[i]), expected[i])
            << GetParam().locale << " " << numbers[i];
}

const std::vector<const char*> oneAtOne = {"", "one", "", "", "", "", "", "", "", "", "", "", "", "", ""};
const std::vector<const char*> alwaysOther(15, "");

INSTANTIATE_TEST_SUITE_P(
    Locales, PluralCategoryTest,
    ::testing::Values(
        LocaleCase{"de_DE", oneAtOne}, LocaleCase{"fr_FR", oneAtOne}, LocaleCase{"en_US", oneAtOne},
        LocaleCase{"es_ES", oneAtOne}, LocaleCase{"it_IT", oneAtOne}, LocaleCase{"pt_PT", oneAtOne},
        LocaleCase{"sv_SE", oneAtOne}, LocaleCase{"tr_TR", oneAtOne}, LocaleCase{"id_ID", alwaysOther},
        LocaleCase{"ko_KO", alwaysOther}, LocaleCase{"zh_CN", alwaysOther}, LocaleCase{"vi_VN", alwaysOther},
        LocaleCase{"hi_IN", {"one", "one", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
        LocaleCase{"ru_RU",
                   {"many", "one", "few", "few", "few", "many", "many", "one", "few", "one", "many", "many",
                    "", "many", ""}},
        // Names are matched exactly: neither other spellings nor unlisted locales have rules.
        LocaleCase{"th_TH", alwaysOther}, LocaleCase{"en", alwaysOther}, LocaleCase{"EN_us", alwaysOther}));

TEST(PluralRules, EdgeValues) {
    EXPECT_EQ(pluralRuleOne(std::nan("")), PluralOther);
    EXPECT_EQ(pluralRuleZeroToOne(0.5), PluralOne);
    EXPECT_EQ(pluralRuleZeroToOne(std::nan("")), PluralOther);
    EXPECT_EQ(pluralRuleRussian(std::nan("")), PluralOther);
    EXPECT_EQ(pluralRuleRussian(INFINITY), PluralOther);
    EXPECT_EQ(pluralRuleRussian(12), PluralMany);
    EXPECT_EQ(pluralRuleRussian(14), PluralMany);
    EXPECT_EQ(pluralRuleRussian(-21), PluralOther);
    EXPECT_EQ(pluralRuleRussian(-22), PluralOther);
    EXPECT_EQ(pluralCategoryName(PluralOther), "");
}

} // namespace
} // namespace F2::l10n::details
