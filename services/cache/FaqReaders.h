#pragma once

#include "engine/json/ErrorContext.h"
#include "engine/json/JsonValue.h"

#include <memory>
#include <vector>

namespace F2 {

struct VozFaqArticleData;
struct VozFaqQuestionData;

// The FAQ's sections and questions. A record's "id" must be a JSON integer (its low 32 bits are kept);
// "title", "question", "answer" and "meta" are mandatory texts; "icon" an optional text and "questions"
// an optional array. The first failure is recorded in the context and stops the reading; null elements
// are passed over. A value that is not an array fails without a message.
bool readFaqArticles(const json::JsonValue& value, std::vector<std::shared_ptr<VozFaqArticleData>>& target,
                     json::ErrorContext& context);
bool readFaqArticle(const json::JsonValue& value, VozFaqArticleData& target, json::ErrorContext& context);
bool readFaqQuestions(const json::JsonValue& value, std::vector<std::shared_ptr<VozFaqQuestionData>>& target,
                      json::ErrorContext& context);
bool readFaqQuestion(const json::JsonValue& value, VozFaqQuestionData& target, json::ErrorContext& context);

} // namespace F2
