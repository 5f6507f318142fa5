#pragma once

#include "engine/json/AttributeReaders.h"
#include "engine/json/ErrorContext.h"
#include "engine/json/JsonValue.h"

namespace F2::json {

// Binds the members of one JSON object into a record. After the first failure later steps are
// skipped, so the error names the first attribute that failed.
class ObjectInputContext : public ErrorContext {
public:
    explicit ObjectInputContext(const JsonValue& value)
        : m_value(value) {}

    const JsonValue& value() const { return m_value; }

    template <class T> bool readAttribute(const char* name, T& target) {
        return !failed() && readMandatoryAttribute(AttributeRef<T>{name, &target}, *this, m_value);
    }

    template <class T> bool readOptionalAttribute(const char* name, T& target) {
        return !failed() && json::readOptionalAttribute(AttributeRef<T>{name, &target}, *this, m_value);
    }

    // Hands this context's error to an outer context that has none yet.
    void passErrorTo(ErrorContext& outer) const {
        if (failed())
            outer.setError(error());
    }

private:
    const JsonValue& m_value;
};

} // namespace F2::json
