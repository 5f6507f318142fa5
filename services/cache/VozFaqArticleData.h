#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

struct VozFaqQuestionData;

// One FAQ section with its questions.
struct VozFaqArticleData {
    std::int32_t id = 0;
    std::string icon;
    std::string title;
    std::vector<std::shared_ptr<VozFaqQuestionData>> questions;
};

} // namespace F2
