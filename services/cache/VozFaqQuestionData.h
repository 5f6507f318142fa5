#pragma once

#include <cstdint>
#include <string>

namespace F2 {

// One question of an FAQ section. Its answer may be replaced in place by a localised text.
struct VozFaqQuestionData {
    std::int32_t id = 0;
    std::string question;
    std::string answer;
    std::string meta;
};

} // namespace F2
