#pragma once

#include "engine/ui/controls/IPreprocessor.h"

#include <array>
#include <cstddef>
#include <memory>

namespace F2::validation::preprocessors {

// Runs its elements in order, each on the result of the one before.
template <class Text, std::size_t N> class PreprocessorChain : public IPreprocessor<Text> {
public:
    using Element = std::shared_ptr<const IPreprocessor<Text>>;

    explicit PreprocessorChain(std::array<Element, N> elements)
        : m_elements(std::move(elements)) {}

    Text process(const Text& text) const override {
        Text result = text;
        for (const Element& element : m_elements) {
            if (element)
                result = element->process(result);
        }
        return result;
    }

private:
    std::array<Element, N> m_elements;
};

} // namespace F2::validation::preprocessors
