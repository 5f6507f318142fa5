#pragma once

#include "engine/text/UString.h"
#include "engine/ui/controls/IPreprocessor.h"

namespace F2::validation::preprocessors {

// Every decimal comma becomes a point.
class UnifyDecimalSeparatorPreprocessor : public IPreprocessor<UString> {
public:
    UString process(const UString& text) const override {
        UString result = text;
        result.replaceChar(u',', u'.');
        return result;
    }
};

} // namespace F2::validation::preprocessors
