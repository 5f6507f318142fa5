#include "engine/ui/controls/TextExtractor.h"

#include "engine/ui/controls/UITextBox.h"

namespace F2::validation {

std::optional<UString> TextExtractor::text() const {
    if (!m_box)
        return std::nullopt;
    return m_box->utf16Text();
}

} // namespace F2::validation
