#pragma once

#include "engine/ui/controls/IValueProvider.h"

namespace F2 {
class UITextBox;
}

namespace F2::validation {

// The current text of one text box (not owned), read at the time of each query.
class TextExtractor : public BasicValueProvider {
public:
    explicit TextExtractor(const UITextBox* box)
        : m_box(box) {}
    std::optional<UString> text() const override;

private:
    const UITextBox* m_box;
};

} // namespace F2::validation
