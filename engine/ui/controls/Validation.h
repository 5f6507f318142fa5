#pragma once

#include "engine/text/UString.h"
#include "engine/ui/controls/IPreprocessor.h"
#include "engine/ui/controls/IValidator.h"

#include <memory>

namespace F2 {
class UITextBox;
}

namespace F2::validation {

using TextPreprocessor = IPreprocessor<UString>;

// The entry the text box judges its candidates through: status 0 without a validator, otherwise the
// validator's answer about the value, with the source at hand.
ValidationResult validateText(std::shared_ptr<const IValueProvider> source,
                              std::shared_ptr<const IValueProvider> value,
                              const std::shared_ptr<const IValidator>& validator);

std::shared_ptr<const TextPreprocessor> makeTrimPreprocessor();
std::shared_ptr<const TextPreprocessor> makeUnifyDecimalSeparatorPreprocessor();
std::shared_ptr<const TextPreprocessor> makePreprocessorChain(std::shared_ptr<const TextPreprocessor> first,
                                                              std::shared_ptr<const TextPreprocessor> second);
std::shared_ptr<const IValueProvider> makeConstantProvider(UString text);
std::shared_ptr<const IValueProvider> makeTextExtractor(const UITextBox* box);

} // namespace F2::validation
