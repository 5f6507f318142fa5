#pragma once

#include "engine/ui/html/KeywordSetting.h"

namespace F2::html {

struct WordWrap {
    enum : std::int32_t { Normal = 0, BreakWord = 1, Inherit = 2 };
};

// Word wrapping of a style: "normal" moves whole words to the next line, "break-word" splits them.
class WordSettings : public KeywordSetting<WordWrap::Inherit> {
public:
    WordSettings()
        : KeywordSetting(WordWrap::Normal, WordWrap::Inherit) {}

    void parse(std::string_view text);
    void setInitial(std::int32_t wrap) { m_value = m_declared = wrap; }
};

} // namespace F2::html
