#include "engine/ui/controls/Validation.h"

#include "engine/ui/controls/ConstantProvider.h"
#include "engine/ui/controls/PreprocessorChain.h"
#include "engine/ui/controls/TextExtractor.h"
#include "engine/ui/controls/TrimPreprocessor.h"
#include "engine/ui/controls/UnifyDecimalSeparatorPreprocessor.h"

namespace F2::validation {

ValidationResult validateText(std::shared_ptr<const IValueProvider> source,
                              std::shared_ptr<const IValueProvider> value,
                              const std::shared_ptr<const IValidator>& validator) {
    if (!validator)
        return {};
    ValidationContext context;
    context.source = std::move(source);
    context.value = std::move(value);
    return validator->validate(context);
}

std::shared_ptr<const TextPreprocessor> makeTrimPreprocessor() {
    return std::make_shared<preprocessors::TrimPreprocessor>();
}

std::shared_ptr<const TextPreprocessor> makeUnifyDecimalSeparatorPreprocessor() {
    return std::make_shared<preprocessors::UnifyDecimalSeparatorPreprocessor>();
}

std::shared_ptr<const TextPreprocessor>
makePreprocessorChain(std::shared_ptr<const TextPreprocessor> first,
                      std::shared_ptr<const TextPreprocessor> second) {
    return std::make_shared<preprocessors::PreprocessorChain<UString, 2>>(
        std::array<std::shared_ptr<const TextPreprocessor>, 2>{std::move(first), std::move(second)});
}

std::shared_ptr<const IValueProvider> makeConstantProvider(UString text) {
    return std::make_shared<ConstantProvider>(std::move(text));
}

std::shared_ptr<const IValueProvider> makeTextExtractor(const UITextBox* box) {
    return std::make_shared<TextExtractor>(box);
}

} // namespace F2::validation
