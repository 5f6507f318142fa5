#include "engine/json/JsonValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

namespace F2::json {

namespace {

constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;
constexpr double kEqualityEpsilon = 4.440892098500626e-16; // 2^-51
constexpr unsigned kRecursiveReleaseDepth = 128;

thread_local unsigned t_releaseDepth = 0;

int64_t textToInt64(const std::string& text) {
    // atoll's reading, but saturating instead of undefined on overflow.
    return std::strtoll(text.c_str(), nullptr, 10);
}

double textToDouble(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

int64_t doubleToInt64(double value) {
    if (std::isnan(value) || value >= kTwoPow63 || value <= -kTwoPow63)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

uint64_t doubleToUInt64(double value) {
    if (value >= kTwoPow64)
        return uint64_t{1} << 63;
    if (value >= kTwoPow63)
        return static_cast<uint64_t>(value);
    return static_cast<uint64_t>(doubleToInt64(value));
}

std::string doubleToFixedText(double value) {
    char buffer[64];
    int length = std::snprintf(buffer, sizeof buffer, "%f", value);
    if (length < 0)
        return {};
    if (static_cast<size_t>(length) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%f", value);
    text.resize(static_cast<size_t>(length));
    return text;
}

bool isKeyValuePair(const JsonValue& element) {
    return element.isArray() && element.size() == 2 && element.at(0).isString();
}

template <class List> JsonValue fromList(const List& list, bool forceArray) {
    if (!forceArray) {
        if (list.size() == 0)
            return JsonValue(JsonValue::Object);
        bool allPairs = true;
        for (const JsonValue& element : list) {
            if (!isKeyValuePair(element)) {
                allPairs = false;
                break;
            }
        }
        if (allPairs) {
            JsonValue result(JsonValue::Object);
            for (const JsonValue& element : list)
                result.member(element.at(0).asString()) = element.at(1);
            return result;
        }
    }
    JsonValue result(JsonValue::Array);
    for (const JsonValue& element : list)
        result.append(element);
    return result;
}

} // namespace

JsonValue::JsonValue(bool value) noexcept
    : m_type(Bool)
    , m_bool(value) {}
JsonValue::JsonValue(int value) noexcept
    : m_type(Int64)
    , m_int(value) {}
JsonValue::JsonValue(unsigned value) noexcept
    : m_type(UInt64)
    , m_uint(value) {}
JsonValue::JsonValue(long value) noexcept
    : m_type(Int64)
    , m_int(value) {}
JsonValue::JsonValue(unsigned long value) noexcept
    : m_type(UInt64)
    , m_uint(value) {}
JsonValue::JsonValue(long long value) noexcept
    : m_type(Int64)
    , m_int(value) {}
JsonValue::JsonValue(unsigned long long value) noexcept
    : m_type(UInt64)
    , m_uint(value) {}
JsonValue::JsonValue(float value) noexcept
    : m_type(Double)
    , m_double(value) {}
JsonValue::JsonValue(double value) noexcept
    : m_type(Double)
    , m_double(value) {}

JsonValue::JsonValue(const char* text) {
    if (text) {
        new (&m_string) std::string(text);
        m_type = String;
    }
}

JsonValue::JsonValue(std::string text)
    : m_type(String) {
    new (&m_string) std::string(std::move(text));
}

JsonValue::JsonValue(Type type) {
    initPayload(type);
}

JsonValue::JsonValue(std::initializer_list<JsonValue> list) {
    *this = fromList(list, false);
}

JsonValue::JsonValue(const Members& pairs) {
    initPayload(Object);
    for (const Member& pair : pairs)
        member(pair.first) = pair.second;
}

JsonValue::JsonValue(const JsonValue& other) {
    copyFrom(other);
}

JsonValue::JsonValue(JsonValue&& other) noexcept {
    moveFrom(std::move(other));
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) {
        // Copy first: other may live inside this value's payload.
        JsonValue copy(other);
        release();
        moveFrom(std::move(copy));
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) {
        JsonValue taken(std::move(other));
        release();
        moveFrom(std::move(taken));
    }
    return *this;
}

JsonValue JsonValue::constructFromList(std::initializer_list<JsonValue> list, bool forceArray) {
    return fromList(list, forceArray);
}

JsonValue JsonValue::constructFromList(const Elements& list, bool forceArray) {
    return fromList(list, forceArray);
}

JsonValue JsonValue::makeArray(std::initializer_list<JsonValue> list) {
    return fromList(list, true);
}

void JsonValue::release() noexcept {
    switch (m_type) {
    case String:
        m_string.~basic_string();
        break;
    case Object:
    case Array:
        releaseContainer();
        break;
    default:
        break;
    }
    m_type = Null;
}

// Containers are released recursively while the tree is shallow; deeper down the rest of the
// subtree is taken apart with a work list, so that a tree of any depth built in code is destroyed
// without exhausting the call stack.
void JsonValue::releaseContainer() noexcept {
    if (t_releaseDepth >= kRecursiveReleaseDepth) {
        releaseIteratively();
        return;
    }
    ++t_releaseDepth;
    if (m_type == Object)
        m_members.~Members();
    else
        m_elements.~Elements();
    --t_releaseDepth;
}

void JsonValue::releaseIteratively() noexcept {
    Elements pending;
    auto detachChildren = [&pending](JsonValue& value) {
        auto detach = [&pending](JsonValue& child) {
            if (child.size() > 0)
                pending.push_back(std::move(child));
        };
        if (value.m_type == Object) {
            for (Member& member : value.m_members)
                detach(member.second);
        } else if (value.m_type == Array) {
            for (JsonValue& element : value.m_elements)
                detach(element);
        }
    };
    detachChildren(*this);
    // What is left below this value holds no non-empty container, so freeing it is shallow.
    if (m_type == Object)
        m_members.~Members();
    else
        m_elements.~Elements();
    while (!pending.empty()) {
        JsonValue node = std::move(pending.back());
        pending.pop_back();
        detachChildren(node);
    }
}

void JsonValue::initPayload(Type type) {
    switch (type) {
    case Object:
        new (&m_members) Members();
        break;
    case Array:
        new (&m_elements) Elements();
        break;
    case String:
        new (&m_string) std::string();
        break;
    case Bool:
        m_bool = false;
        break;
    case Int64:
        m_int = 0;
        break;
    case UInt64:
        m_uint = 0;
        break;
    case Double:
        m_double = 0.0;
        break;
    default:
        type = Null;
        break;
    }
    m_type = type;
}

void JsonValue::copyFrom(const JsonValue& other) {
    switch (other.m_type) {
    case Object:
        new (&m_members) Members(other.m_members);
        break;
    case Array:
        new (&m_elements) Elements(other.m_elements);
        break;
    case String:
        new (&m_string) std::string(other.m_string);
        break;
    case Bool:
        m_bool = other.m_bool;
        break;
    case Int64:
        m_int = other.m_int;
        break;
    case UInt64:
        m_uint = other.m_uint;
        break;
    case Double:
        m_double = other.m_double;
        break;
    default:
        break;
    }
    m_type = other.m_type;
}

void JsonValue::moveFrom(JsonValue&& other) noexcept {
    switch (other.m_type) {
    case Object:
        new (&m_members) Members(std::move(other.m_members));
        other.m_members.clear();
        break;
    case Array:
        new (&m_elements) Elements(std::move(other.m_elements));
        other.m_elements.clear();
        break;
    case String:
        new (&m_string) std::string(std::move(other.m_string));
        other.m_string.clear();
        break;
    case Bool:
        m_bool = other.m_bool;
        break;
    case Int64:
        m_int = other.m_int;
        break;
    case UInt64:
        m_uint = other.m_uint;
        break;
    case Double:
        m_double = other.m_double;
        break;
    default:
        break;
    }
    m_type = other.m_type;
}

void JsonValue::setType(Type type) {
    release();
    initPayload(type);
}

void JsonValue::setBool(bool value) {
    release();
    m_bool = value;
    m_type = Bool;
}

void JsonValue::setInt64(int64_t value) {
    release();
    m_int = value;
    m_type = Int64;
}

void JsonValue::setUInt64(uint64_t value) {
    release();
    m_uint = value;
    m_type = UInt64;
}

void JsonValue::setDouble(double value) {
    release();
    m_double = value;
    m_type = Double;
}

void JsonValue::setString(std::string value) {
    if (m_type == String) {
        m_string = std::move(value);
        return;
    }
    release();
    new (&m_string) std::string(std::move(value));
    m_type = String;
}

size_t JsonValue::size() const {
    if (m_type == Object)
        return m_members.size();
    if (m_type == Array)
        return m_elements.size();
    return 0;
}

bool JsonValue::contains(const std::string& key) const {
    if (m_type != Object)
        return false;
    for (const Member& m : m_members) {
        if (m.first == key)
            return true;
    }
    return false;
}

const JsonValue& JsonValue::get(const std::string& key) const {
    if (m_type == Object) {
        for (const Member& m : m_members) {
            if (m.first == key)
                return m.second;
        }
    }
    return nullValue();
}

JsonValue& JsonValue::member(const std::string& key) {
    if (m_type != Object)
        setType(Object);
    for (Member& m : m_members) {
        if (m.first == key)
            return m.second;
    }
    m_members.emplace_back(key, JsonValue());
    return m_members.back().second;
}

const JsonValue& JsonValue::at(size_t index) const {
    if (m_type == Array && index < m_elements.size())
        return m_elements[index];
    return nullValue();
}

const JsonValue::Members& JsonValue::asObject() const {
    return m_type == Object ? m_members : emptyMembers();
}

const JsonValue::Elements& JsonValue::asArray() const {
    return m_type == Array ? m_elements : emptyElements();
}

void JsonValue::append(const JsonValue& value) {
    if (m_type != Array) {
        JsonValue copy(value); // value may live inside this value
        setType(Array);
        m_elements.push_back(std::move(copy));
        return;
    }
    m_elements.push_back(value);
}

void JsonValue::append(JsonValue&& value) {
    if (m_type != Array) {
        JsonValue taken(std::move(value));
        setType(Array);
        m_elements.push_back(std::move(taken));
        return;
    }
    m_elements.push_back(std::move(value));
}

void JsonValue::set(const std::string& key, const JsonValue& value) {
    JsonValue copy(value);
    member(key) = std::move(copy);
}

void JsonValue::set(const std::string& key, JsonValue&& value) {
    JsonValue taken(std::move(value));
    member(key) = std::move(taken);
}

bool JsonValue::asBool() const {
    switch (m_type) {
    case String:
        return m_string == "true";
    case Bool:
        return m_bool;
    case Int64:
        return m_int != 0;
    case UInt64:
        return m_uint != 0;
    case Double:
        return m_double != 0.0;
    default:
        return false;
    }
}

int32_t JsonValue::asInt() const {
    return static_cast<int32_t>(static_cast<uint32_t>(asInt64()));
}

uint32_t JsonValue::asUInt() const {
    return static_cast<uint32_t>(asUInt64());
}

int64_t JsonValue::asInt64() const {
    switch (m_type) {
    case String:
        return textToInt64(m_string);
    case Bool:
        return m_bool ? 1 : 0;
    case Int64:
        return m_int;
    case UInt64:
        return static_cast<int64_t>(m_uint);
    case Double:
        return doubleToInt64(m_double);
    default:
        return 0;
    }
}

uint64_t JsonValue::asUInt64() const {
    switch (m_type) {
    case Double:
        return doubleToUInt64(m_double);
    case UInt64:
        return m_uint;
    default:
        return static_cast<uint64_t>(asInt64());
    }
}

double JsonValue::asDouble() const {
    switch (m_type) {
    case String:
        return textToDouble(m_string);
    case Bool:
        return m_bool ? 1.0 : 0.0;
    case Int64:
        return static_cast<double>(m_int);
    case UInt64:
        return static_cast<double>(m_uint);
    case Double:
        return m_double;
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

std::string JsonValue::asString() const {
    switch (m_type) {
    case String:
        return m_string;
    case Bool:
        return m_bool ? "true" : "false";
    case Int64:
        return std::to_string(m_int);
    case UInt64:
        return std::to_string(m_uint);
    case Double:
        return doubleToFixedText(m_double);
    default:
        return {};
    }
}

bool JsonValue::toBool(bool defaultValue) const {
    return isContainerOrNull() ? defaultValue : asBool();
}

int32_t JsonValue::toInt(int32_t defaultValue) const {
    return isContainerOrNull() ? defaultValue : asInt();
}

uint32_t JsonValue::toUInt(uint32_t defaultValue) const {
    return isContainerOrNull() ? defaultValue : asUInt();
}

int64_t JsonValue::toInt64(int64_t defaultValue) const {
    return isContainerOrNull() ? defaultValue : asInt64();
}

uint64_t JsonValue::toUInt64(uint64_t defaultValue) const {
    return isContainerOrNull() ? defaultValue : asUInt64();
}

double JsonValue::toDouble(double defaultValue) const {
    return isContainerOrNull() ? defaultValue : asDouble();
}

std::string JsonValue::toString(std::string defaultValue) const {
    return isContainerOrNull() ? std::move(defaultValue) : asString();
}

bool JsonValue::operator==(const JsonValue& other) const {
    if (m_type == Null && other.m_type == Null)
        return true;
    if (m_type == String)
        return other.m_type == String && m_string == other.m_string;
    if (isNumber() && other.isNumber())
        return std::fabs(asDouble() - other.asDouble()) <= kEqualityEpsilon;
    if (m_type == Bool)
        return other.m_type == Bool && m_bool == other.m_bool;
    if (size() != other.size())
        return false;
    if (m_type == Array && other.m_type == Array) {
        for (size_t i = 0; i < m_elements.size(); ++i) {
            if (m_elements[i] != other.m_elements[i])
                return false;
        }
        return true;
    }
    if (m_type == Object && other.m_type == Object) {
        for (const Member& mine : m_members) {
            bool found = false;
            for (const Member& theirs : other.m_members) {
                if (theirs.first != mine.first)
                    continue;
                if (theirs.second != mine.second)
                    return false;
                found = true;
            }
            if (!found)
                return false;
        }
        return true;
    }
    return false;
}

const JsonValue& JsonValue::nullValue() {
    static const JsonValue value;
    return value;
}

const JsonValue::Members& JsonValue::emptyMembers() {
    static const Members members;
    return members;
}

const JsonValue::Elements& JsonValue::emptyElements() {
    static const Elements elements;
    return elements;
}

} // namespace F2::json
