#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace F2::json {

// Tagged JSON value with value semantics: copies are deep, moves take the payload.
// Reading is forgiving: conversions always answer, missing things are the shared null.
class JsonValue {
public:
    enum Type : int32_t {
        Null = 0,
        Object = 1,
        Array = 2,
        String = 3,
        Bool = 4,
        Int64 = 5,
        UInt64 = 6,
        Double = 7,
    };

    using Member = std::pair<std::string, JsonValue>;
    using Members = std::vector<Member>;
    using Elements = std::vector<JsonValue>;

    JsonValue() noexcept {}
    JsonValue(std::nullptr_t) noexcept {}
    JsonValue(bool value) noexcept;
    JsonValue(int value) noexcept;
    JsonValue(unsigned value) noexcept;
    JsonValue(long value) noexcept;
    JsonValue(unsigned long value) noexcept;
    JsonValue(long long value) noexcept;
    JsonValue(unsigned long long value) noexcept;
    JsonValue(float value) noexcept;
    JsonValue(double value) noexcept;
    JsonValue(const char* text);
    JsonValue(std::string text);
    JsonValue(Type type);
    // A list is an object when every element is a [string, value] pair, else an array.
    JsonValue(std::initializer_list<JsonValue> list);
    // Pairs are inserted in order; a repeated key keeps its first position and its last value.
    explicit JsonValue(const Members& pairs);
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    ~JsonValue() {
        // Scalars own nothing; most values of a tree are scalars.
        if (m_type == String || m_type == Object || m_type == Array)
            release();
    }

    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;

    static JsonValue constructFromList(std::initializer_list<JsonValue> list, bool forceArray);
    static JsonValue constructFromList(const Elements& list, bool forceArray);
    static JsonValue makeArray(std::initializer_list<JsonValue> list);
    static JsonValue emptyArray() { return JsonValue(Array); }
    static JsonValue emptyObject() { return JsonValue(Object); }

    void setType(Type type);
    void setObject() { setType(Object); }
    void setArray() { setType(Array); }
    void setBool(bool value);
    void setInt64(int64_t value);
    void setUInt64(uint64_t value);
    void setDouble(double value);
    void setString(std::string value);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Null; }
    bool isObject() const { return m_type == Object; }
    bool isArray() const { return m_type == Array; }
    bool isString() const { return m_type == String; }
    bool isBool() const { return m_type == Bool; }
    bool isUInt64() const { return m_type == UInt64; }
    bool isInteger() const { return m_type == Int64 || m_type == UInt64; }
    bool isNumber() const { return m_type == Int64 || m_type == UInt64 || m_type == Double; }
    bool isScalar() const { return m_type >= String && m_type <= Double; }

    size_t size() const;
    bool contains(const std::string& key) const;
    const JsonValue& get(const std::string& key) const;
    // Non-object values become an empty object first.
    JsonValue& member(const std::string& key);
    JsonValue& operator[](const std::string& key) { return member(key); }
    const JsonValue& at(size_t index) const;
    const JsonValue& operator[](size_t index) const { return at(index); }
    const Members& asObject() const;
    const Elements& asArray() const;
    // Non-array values become an empty array first.
    void append(const JsonValue& value);
    void append(JsonValue&& value);
    void set(const std::string& key, const JsonValue& value);
    void set(const std::string& key, JsonValue&& value);

    bool asBool() const;
    int32_t asInt() const;
    uint32_t asUInt() const;
    int64_t asInt64() const;
    uint64_t asUInt64() const;
    double asDouble() const;
    std::string asString() const;

    bool toBool(bool defaultValue) const;
    int32_t toInt(int32_t defaultValue) const;
    uint32_t toUInt(uint32_t defaultValue) const;
    int64_t toInt64(int64_t defaultValue) const;
    uint64_t toUInt64(uint64_t defaultValue) const;
    double toDouble(double defaultValue) const;
    std::string toString(std::string defaultValue) const;

    bool operator==(const JsonValue& other) const;
    bool operator!=(const JsonValue& other) const { return !(*this == other); }

    static const JsonValue& nullValue();
    static const Members& emptyMembers();
    static const Elements& emptyElements();

private:
    friend class JsonValueWriter;
    friend class TapeTreeBuilder;

    void release() noexcept;
    void releaseContainer() noexcept;
    void releaseIteratively() noexcept;
    void initPayload(Type type);
    void copyFrom(const JsonValue& other);
    void moveFrom(JsonValue&& other) noexcept;
    bool isContainerOrNull() const { return m_type == Null || m_type == Object || m_type == Array; }

    Type m_type = Null;
    union {
        bool m_bool;
        int64_t m_int;
        uint64_t m_uint;
        double m_double;
        std::string m_string;
        Members m_members;
        Elements m_elements;
    };
};

} // namespace F2::json
