#include "services/cache/FaqReaders.h"

#include "engine/json/ObjectInputContext.h"
#include "services/cache/VozFaqArticleData.h"
#include "services/cache/VozFaqQuestionData.h"

#include <string>

namespace F2 {

namespace {

// An id is a JSON integer: a text, a boolean or a fraction is no id.
bool readId(const json::JsonValue& object, std::int32_t& target, json::ErrorContext& context) {
    std::int32_t value = 0;
    if (!json::readMandatoryIntegerAttribute(json::attribute("id", value), context, object))
        return false;
    if (!object.get("id").isInteger()) {
        context.setError(std::string(json::kIncompatibleAttributeType) + "id");
        return false;
    }
    target = value;
    return true;
}

template <class Record, class ReadOne>
bool readList(const json::JsonValue& value, std::vector<std::shared_ptr<Record>>& target,
              json::ErrorContext& context, ReadOne readOne) {
    if (!value.isArray())
        return false;
    target.clear();
    target.reserve(value.size());
    for (const json::JsonValue& element : value.asArray()) {
        if (element.isNull())
            continue;
        auto record = std::make_shared<Record>();
        if (!readOne(element, *record, context))
            return false;
        target.push_back(std::move(record));
    }
    return true;
}

} // namespace

bool readFaqQuestion(const json::JsonValue& value, VozFaqQuestionData& target, json::ErrorContext& context) {
    json::ObjectInputContext own(value);
    const bool ok = readId(value, target.id, own) && own.readAttribute("question", target.question) &&
                    own.readAttribute("answer", target.answer) && own.readAttribute("meta", target.meta);
    own.passErrorTo(context);
    return ok;
}

bool readFaqQuestions(const json::JsonValue& value, std::vector<std::shared_ptr<VozFaqQuestionData>>& target,
                      json::ErrorContext& context) {
    return readList(value, target, context, readFaqQuestion);
}

bool readFaqArticle(const json::JsonValue& value, VozFaqArticleData& target, json::ErrorContext& context) {
    json::ObjectInputContext own(value);
    bool ok = readId(value, target.id, own) && own.readOptionalAttribute("icon", target.icon) &&
              own.readAttribute("title", target.title);
    if (ok) {
        const json::JsonValue& questions = value.get("questions");
        if (!questions.isNull() && !readFaqQuestions(questions, target.questions, own)) {
            own.setError(std::string(json::kIncompatibleAttributeType) + "questions");
            ok = false;
        }
    }
    own.passErrorTo(context);
    return ok;
}

bool readFaqArticles(const json::JsonValue& value, std::vector<std::shared_ptr<VozFaqArticleData>>& target,
                     json::ErrorContext& context) {
    return readList(value, target, context, readFaqArticle);
}

} // namespace F2
