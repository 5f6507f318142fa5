#include "engine/css/CSSValue.h"

#include <cstring>
#include <mutex>

namespace F2::core::css {

namespace {

std::mutex& parserMutex() {
    static std::mutex mutex;
    return mutex;
}

ValueParser& installedParser() {
    static ValueParser parser;
    return parser;
}

} // namespace

CSSValuePtr parseValue(const char* text, std::size_t length) {
    if (!text)
        return nullptr;
    if (length == 0)
        length = std::strlen(text);
    if (length == 0)
        return nullptr;
    ValueParser parser;
    {
        std::lock_guard lock(parserMutex());
        parser = installedParser();
    }
    return parser ? parser(text, length) : nullptr;
}

void setValueParser(ValueParser parser) {
    std::lock_guard lock(parserMutex());
    installedParser() = std::move(parser);
}

bool cssLengthValue(const CSSValue* value, float& out) {
    if (!value)
        return false;
    if (value->type() == CSSValue::Number) {
        out = static_cast<float>(static_cast<const CSSNumber*>(value)->value());
        return true;
    }
    if (value->type() == CSSValue::Distance) {
        const auto* distance = static_cast<const CSSDistance*>(value);
        if (distance->unit() != CSSDistance::Pixels)
            return false;
        out = static_cast<float>(distance->value());
        return true;
    }
    return false;
}

bool cssLengthValue(const CSSValuePtr& value, float& out) {
    return cssLengthValue(value.get(), out);
}

} // namespace F2::core::css
