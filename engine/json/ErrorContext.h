#pragma once

#include <string>

namespace F2::json {

// Collects the first error of a chain of binding steps.
class ErrorContext {
public:
    ErrorContext() = default;
    virtual ~ErrorContext() = default;

    // Keeps only the first non-empty message.
    void setError(const std::string& message) {
        if (!m_error.empty() || message.empty())
            return;
        m_error = message;
        m_failed = true;
    }

    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }

private:
    std::string m_error;
    bool m_failed = false;
};

} // namespace F2::json
