#include "engine/text/TextLookup.h"

#include "engine/text/MVLocalization.h"

namespace F2 {
namespace {

struct Lookup {
    TranslateFunction translate;
    TranslatePluralFunction translatePlural;
};

Lookup& lookup() {
    static Lookup instance;
    return instance;
}

} // namespace

std::string translateKey(const std::string& key) {
    if (lookup().translate) {
        return lookup().translate(key);
    }
    return MVLocalization::instance().translate(key);
}

std::string translatePluralKey(const std::string& key, std::int32_t count) {
    if (lookup().translatePlural) {
        return lookup().translatePlural(key, count);
    }
    return MVLocalization::translatePlural(key, count);
}

void setTextLookup(TranslateFunction translate, TranslatePluralFunction translatePlural) {
    lookup().translate = std::move(translate);
    lookup().translatePlural = std::move(translatePlural);
}

} // namespace F2
