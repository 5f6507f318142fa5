#pragma once

// The one way the date and duration texts reach the string tables (the process-wide
// MVLocalization), so that tests can put small tables of their own in its place.

#include <cstdint>
#include <functional>
#include <string>

namespace F2 {

// The key's message formatted without arguments; empty for an unknown key.
std::string translateKey(const std::string& key);
// The message of the key's plural form for `count`; empty when the key has no plural family.
std::string translatePluralKey(const std::string& key, std::int32_t count);

using TranslateFunction = std::function<std::string(const std::string& key)>;
using TranslatePluralFunction = std::function<std::string(const std::string& key, std::int32_t count)>;
// Replaces the lookups (tests); empty functions restore the string tables.
void setTextLookup(TranslateFunction translate, TranslatePluralFunction translatePlural);

} // namespace F2
