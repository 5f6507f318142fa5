#include "engine/text/PluralRules.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace F2::l10n::details {

namespace {

using Rule = int (*)(double);

const std::unordered_map<std::string, Rule>& ruleTable() {
    static const std::unordered_map<std::string, Rule> table = [] {
        std::unordered_map<std::string, Rule> rules;
        const std::pair<const char*, Rule> list[] = {
            {"de_DE", pluralRuleOne},   {"fr_FR", pluralRuleOne},       {"en_US", pluralRuleOne},
            {"es_ES", pluralRuleOne},   {"id_ID", pluralRuleOther},     {"it_IT", pluralRuleOne},
            {"ko_KO", pluralRuleOther}, {"pt_PT", pluralRuleOne},       {"ru_RU", pluralRuleRussian},
            {"sv_SE", pluralRuleOne},   {"zh_CN", pluralRuleOther},     {"tr_TR", pluralRuleOne},
            {"vi_VN", pluralRuleOther}, {"hi_IN", pluralRuleZeroToOne},
        };
        for (const auto& [locale, rule] : list)
            rules.emplace(locale, rule); // the first entry of a locale stays
        return rules;
    }();
    return table;
}

} // namespace

const std::string& pluralCategoryName(int category) {
    static const std::string names[] = {"zero", "one", "two", "few", "many", ""};
    if (category < 0 || category > PluralOther)
        category = PluralOther;
    return names[category];
}

int pluralRuleOne(double x) {
    return x == 1.0 ? PluralOne : PluralOther;
}

int pluralRuleZeroToOne(double x) {
    return x >= 0.0 && x <= 1.0 ? PluralOne : PluralOther;
}

int pluralRuleOther(double) {
    return PluralOther;
}

int pluralRuleRussian(double x) {
    double whole = 0.0;
    if (std::isnan(x) || std::modf(x, &whole) != 0.0)
        return PluralOther;
    if (!(whole > -9.2e18 && whole < 9.2e18))
        return PluralOther;
    const auto n = static_cast<std::int64_t>(whole);
    const std::int64_t r10 = n % 10;
    const std::int64_t r100 = n % 100;
    if (r10 == 1 && r100 != 11)
        return PluralOne;
    if (r10 >= 2 && r10 <= 4 && !(r100 >= 12 && r100 <= 14))
        return PluralFew;
    if (r10 == 0 || (r10 >= 5 && r10 <= 9) || (r100 >= 11 && r100 <= 14))
        return PluralMany;
    return PluralOther;
}

const std::string& pluralCategory(const std::string& locale, double x) {
    const auto& table = ruleTable();
    const auto found = table.find(locale);
    if (found == table.end())
        return pluralCategoryName(PluralOther);
    return pluralCategoryName(found->second(x));
}

} // namespace F2::l10n::details
