#pragma once

#include "engine/json/AttributeRef.h"
#include "engine/json/ErrorContext.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace F2::json {

inline constexpr const char* kFailedToWriteAttributeName = "Failed to write attribute name: ";
inline constexpr const char* kFailedToWriteAttribute = "Failed to write attribute: ";

// Writes one JSON object attribute by attribute into W (JsonValueWriter or JsonStreamWriter).
// The object is opened on construction and closed on destruction; after the first failure
// nothing more is written.
class JsonStreamWriter;

template <class W> class ObjectOutputContext : public ErrorContext {
public:
    explicit ObjectOutputContext(W& writer)
        : m_writer(&writer) {
        m_writer->startObject();
    }
    ~ObjectOutputContext() override { m_writer->endObject(); }
    ObjectOutputContext(const ObjectOutputContext&) = delete;
    ObjectOutputContext& operator=(const ObjectOutputContext&) = delete;

    W& writer() { return *m_writer; }

    template <class T> ObjectOutputContext& write(const AttributeRef<T>& attribute) {
        if (!writeKey(attribute.name))
            return *this;
        if (!writeScalar(*attribute.target)) {
            // The name is out already: a null keeps the text valid JSON.
            m_writer->writeNull();
            setError(kFailedToWriteAttribute + std::string(attribute.name));
        }
        return *this;
    }

    // A nested structure: writeValue(writer, context) writes the member's value and returns false on
    // failure; an error it records in this context first is the one kept.
    template <class F> ObjectOutputContext& writeNested(const char* name, F&& writeValue) {
        if (!writeKey(name))
            return *this;
        if (!writeValue(*m_writer, static_cast<ErrorContext&>(*this)))
            setError(kFailedToWriteAttribute + std::string(name));
        return *this;
    }

    ObjectOutputContext& writeIntegerAttribute(const char* name, int32_t value) {
        return write(AttributeRef<const int32_t>{name, &value});
    }
    ObjectOutputContext& writeUnsignedAttribute(const char* name, uint32_t value) {
        return write(AttributeRef<const uint32_t>{name, &value});
    }
    ObjectOutputContext& writeFloatAttribute(const char* name, float value) {
        return write(AttributeRef<const float>{name, &value});
    }
    ObjectOutputContext& writeDoubleAttribute(const char* name, double value) {
        return write(AttributeRef<const double>{name, &value});
    }

private:
    bool writeKey(const char* name) {
        if (failed())
            return false;
        if (!m_writer->key(name, std::strlen(name))) {
            setError(kFailedToWriteAttributeName + std::string(name));
            return false;
        }
        return true;
    }

    bool writeScalar(bool value) { return m_writer->writeBool(value); }
    bool writeScalar(const std::string& value) { return m_writer->writeString(value.data(), value.size()); }
    bool writeScalar(const char* value) { return m_writer->writeString(value, std::strlen(value)); }
    bool writeScalar(float value) { return writeScalar(static_cast<double>(value)); }
    bool writeScalar(double value) {
        // The streaming writer refuses these after writing its separator; never hand them over.
        if constexpr (std::is_same_v<W, JsonStreamWriter>) {
            if (!std::isfinite(value))
                return false;
        }
        return m_writer->writeDouble(value);
    }
    template <class I>
    std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, bool> writeScalar(I value) {
        if constexpr (std::is_signed_v<I>)
            return m_writer->writeInt64(static_cast<int64_t>(value));
        else
            return m_writer->writeUInt64(static_cast<uint64_t>(value));
    }

    W* m_writer;
};

} // namespace F2::json
