#pragma once

#include "engine/text/UString.h"

namespace F2 {

// A help article in the interface language, keyed by its alias.
struct VozArticleData {
    UString alias;
    UString header;
    UString text;
};

} // namespace F2
