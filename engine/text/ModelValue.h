#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace dvcalc {
class BigDecimal;
}

namespace F2 {

// A copy of any copyable value behind one heap holder; the empty value holds nothing. Scalars,
// texts and decimals convert into each other with fixed rules; anything that does not convert gives
// the caller's default. Nothing here throws.
class ModelValue {
public:
    class any {
    public:
        class placeholder {
        public:
            virtual ~placeholder() = default;
            virtual placeholder* clone() const = 0;
            virtual const std::type_info& type() const = 0;
        };

        template <typename T> class concrete final : public placeholder {
        public:
            explicit concrete(const T& value)
                : held(value) {}
            explicit concrete(T&& value)
                : held(std::move(value)) {}
            placeholder* clone() const override { return new concrete(held); }
            const std::type_info& type() const override { return typeid(T); }
            T held;
        };

        // A boxed C string keeps its own copy of the characters, so that the value may outlive the text it
        // was made from; the held type stays the pointer type, pointing into that copy (null stays null).
        template <typename C> class cstring final : public placeholder {
        public:
            explicit cstring(C text)
                : m_text(text ? text : "")
                , held(text ? m_text.data() : nullptr) {}
            placeholder* clone() const override { return new cstring(held); }
            const std::type_info& type() const override { return typeid(C); }

        private:
            std::string m_text;

        public:
            C held;
        };

        any() = default;
        template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, any>>>
        explicit any(T&& value)
            : m_holder(make(std::forward<T>(value))) {}
        any(const any& other)
            : m_holder(other.m_holder ? other.m_holder->clone() : nullptr) {}
        any(any&& other) noexcept = default;
        any& operator=(const any& other) {
            if (this != &other)
                m_holder.reset(other.m_holder ? other.m_holder->clone() : nullptr);
            return *this;
        }
        any& operator=(any&& other) noexcept = default;

        bool empty() const { return !m_holder; }
        const std::type_info& type() const { return m_holder ? m_holder->type() : typeid(void); }
        template <typename T> const T* get() const {
            if (!m_holder || m_holder->type() != typeid(T))
                return nullptr;
            if constexpr (isCString<T>)
                return &static_cast<const cstring<T>*>(m_holder.get())->held;
            else
                return &static_cast<const concrete<T>*>(m_holder.get())->held;
        }

    private:
        template <typename T>
        static constexpr bool isCString = std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

        template <typename T> static placeholder* make(T&& value) {
            using D = std::decay_t<T>;
            if constexpr (isCString<D>)
                return new cstring<D>(value);
            else
                return new concrete<D>(std::forward<T>(value));
        }

        std::unique_ptr<placeholder> m_holder;
    };

    ModelValue() = default;
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, ModelValue> &&
                                                      !std::is_same_v<std::decay_t<T>, any>>>
    ModelValue(T&& value)
        : m_value(std::forward<T>(value)) {}

    bool isEmpty() const { return m_value.empty(); }
    const std::type_info& type() const { return m_value.type(); }

    // The held value when it is exactly T, otherwise null / the default.
    template <typename T> const T* get() const { return m_value.get<T>(); }
    template <typename T> T value(const T& defaultValue) const {
        const T* held = m_value.get<T>();
        return held ? *held : defaultValue;
    }

    bool isString() const;
    bool isInteger() const;
    bool isUnsigned() const;
    bool isFloatingPoint() const;
    bool isDecimal() const;
    bool isNumber() const;
    bool isBool() const;
    bool isInt64() const;
    bool isUInt64() const;

    std::string toString(const std::string& defaultValue = std::string()) const;
    bool toBool(bool defaultValue = false) const;
    std::int32_t toInt(std::int32_t defaultValue = 0) const;
    std::uint32_t toUInt(std::uint32_t defaultValue = 0) const;
    unsigned char toUChar(unsigned char defaultValue = 0) const;
    std::int64_t toInt64(std::int64_t defaultValue = 0) const;
    std::uint64_t toUInt64(std::uint64_t defaultValue = 0) const;
    float toFloat(float defaultValue = 0.0f) const;
    double toDouble(double defaultValue = 0.0) const;
    // The held decimal; no other kind converts into one.
    dvcalc::BigDecimal toBigDecimal(const dvcalc::BigDecimal& defaultValue) const;

    // -1, 0 or 1 in a strict weak order, so that sorting by it is well defined: the empty value first,
    // then numbers (all kinds by value, not-a-number after every other number), then texts (bytewise by
    // their UTF-8), then values of any other type, which are all equivalent.
    static int compare(const ModelValue& a, const ModelValue& b);
    bool operator<(const ModelValue& other) const { return compare(*this, other) < 0; }
    bool operator>(const ModelValue& other) const { return compare(*this, other) > 0; }

private:
    any m_value;
};

} // namespace F2
