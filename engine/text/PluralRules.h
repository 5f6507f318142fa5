#pragma once

#include <string>

namespace F2::l10n::details {

enum PluralCategory : int { PluralZero = 0, PluralOne, PluralTwo, PluralFew, PluralMany, PluralOther };

// Category names; "other" has the empty name.
const std::string& pluralCategoryName(int category);

int pluralRuleOne(double x);
int pluralRuleZeroToOne(double x);
int pluralRuleOther(double x);
int pluralRuleRussian(double x);

// The category name of `x` in the locale ("en_US", matched exactly); other for unknown locales.
const std::string& pluralCategory(const std::string& locale, double x);

} // namespace F2::l10n::details
