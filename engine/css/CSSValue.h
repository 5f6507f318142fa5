#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace F2::core::css {

// A typed style-sheet value: immutable once built and held by shared pointer; null means no value.
class CSSValue {
public:
    enum Kind : int { String = 1, Number = 2, Angle = 3, Distance = 4, Color = 5, Array = 6, Function = 7 };

    virtual ~CSSValue() = default;
    virtual int type() const = 0;
};

using CSSValuePtr = std::shared_ptr<const CSSValue>;

class CSSString final : public CSSValue {
public:
    explicit CSSString(std::string text)
        : m_text(std::move(text)) {}
    int type() const override { return String; }
    std::string text() const { return m_text; }

private:
    std::string m_text;
};

class CSSNumber final : public CSSValue {
public:
    explicit CSSNumber(double value)
        : m_value(value) {}
    int type() const override { return Number; }
    double value() const { return m_value; }

private:
    double m_value;
};

// Radians.
class CSSAngle final : public CSSValue {
public:
    explicit CSSAngle(double radians)
        : m_value(radians) {}
    int type() const override { return Angle; }
    double value() const { return m_value; }

private:
    double m_value;
};

class CSSDistance final : public CSSValue {
public:
    // Absolute units are held in pixels.
    enum Unit : std::int32_t { Pixels = 0, Percent = 1, Em = 2 };

    CSSDistance(double value, std::int32_t unit)
        : m_value(value)
        , m_unit(unit) {}
    int type() const override { return Distance; }
    double value() const { return m_value; }
    std::int32_t unit() const { return m_unit; }

private:
    double m_value;
    std::int32_t m_unit;
};

class CSSColor final : public CSSValue {
public:
    CSSColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : m_rgba{r, g, b, a} {}
    int type() const override { return Color; }
    // Bytes red, green, blue, alpha in memory order (red in the low byte).
    std::uint32_t color() const {
        return m_rgba[0] | (m_rgba[1] << 8) | (m_rgba[2] << 16) | (std::uint32_t{m_rgba[3]} << 24);
    }

private:
    std::uint8_t m_rgba[4];
};

class CSSArray final : public CSSValue {
public:
    explicit CSSArray(std::vector<CSSValuePtr> items = {})
        : m_items(std::move(items)) {}
    int type() const override { return Array; }
    std::size_t size() const { return m_items.size(); }
    const std::vector<CSSValuePtr>& items() const { return m_items; }
    const CSSValuePtr& operator[](std::size_t i) const { return m_items[i]; }

private:
    std::vector<CSSValuePtr> m_items;
};

class CSSFunction final : public CSSValue {
public:
    CSSFunction(std::string name, std::shared_ptr<const CSSArray> arguments)
        : m_name(std::move(name))
        , m_arguments(arguments ? std::move(arguments) : std::make_shared<const CSSArray>()) {}
    int type() const override { return Function; }
    const std::string& name() const { return m_name; }
    const CSSArray& arguments() const { return *m_arguments; }

private:
    std::string m_name;
    std::shared_ptr<const CSSArray> m_arguments;
};

// Parses a style-sheet property value (length 0: up to the first zero byte). The parsing itself belongs to
// the style-sheet layer above the engine's lower floors, which installs it with setValueParser; without an
// installed parser every text gives null.
CSSValuePtr parseValue(const char* text, std::size_t length);
using ValueParser = std::function<CSSValuePtr(const char* text, std::size_t length)>;
void setValueParser(ValueParser parser);

// The length in pixels of an absolute distance or a plain number.
bool cssLengthValue(const CSSValuePtr& value, float& out);
bool cssLengthValue(const CSSValue* value, float& out);

} // namespace F2::core::css
