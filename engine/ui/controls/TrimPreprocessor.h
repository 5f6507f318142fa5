#pragma once

#include "engine/text/UString.h"
#include "engine/ui/controls/IPreprocessor.h"

namespace F2::validation::preprocessors {

// Drops leading and trailing tabs, line feeds, carriage returns and spaces.
class TrimPreprocessor : public IPreprocessor<UString> {
public:
    UString process(const UString& text) const override { return text.trimmed(); }
};

} // namespace F2::validation::preprocessors
