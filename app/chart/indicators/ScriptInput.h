#pragma once

#include "engine/json/JsonValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vizevod {

// One declared parameter of a user script (or of a native series' "inputs"): type, name, hint
// and the current value with its bounds or options. Value, min, max and step hold an int64 or a
// double according to the type.
class ScriptInput {
public:
    enum Type : int32_t {
        None = 0,
        Integer = 1,
        Double = 2,
        Boolean = 3,
        Active = 4,
        CandleDuration = 5,
        String = 6,
        IntegerSelection = 7,
        DoubleSelection = 8,
        StringSelection = 9,
        Color = 10,
        LineWidth = 11,
        PlotVisibility = 12,
        PlotShapeStyle = 13,
        PlotShapeSize = 14,
        PlotShapeLocation = 15,
    };

    explicit ScriptInput(const F2::json::JsonValue& json);
    explicit ScriptInput(int32_t type);

    // Reads a declaration; false for a non-object or an unknown type word (the type stays 0).
    bool fromJson(const F2::json::JsonValue& json);
    F2::json::JsonValue valueToJson() const;
    // Stores the value of a settings "values" element unchanged; false for a record without a type.
    bool valueFromJson(const F2::json::JsonValue& json);

    void setType(int32_t type);
    void setIntegerValue(int64_t value);
    void setIntegerMin(int64_t value);
    void setIntegerMax(int64_t value);
    void setIntegerStep(int64_t value);
    void setDoubleValue(double value);
    void setDoubleMin(double value);
    void setDoubleMax(double value);
    void setDoubleStep(double value);
    void setBoolean(bool value);
    void setVisibility(bool value);
    // rgba holds red in its lowest byte.
    void setColour(uint32_t rgba);
    void setLineWidth(double value);
    void setShapeStyle(int64_t value);
    void setShapeSize(int64_t value);
    void setShapeLocation(int64_t value);
    void setIntegerOptions(std::vector<int64_t> options);
    void setDoubleOptions(std::vector<double> options);
    void setTextOptions(std::vector<std::string> options);
    void selectOption(int64_t index);
    void selectText(const std::string& text);
    void selectLocalisedText(const std::string& text);
    void setText(std::string text) { m_text = std::move(text); }
    void setName(std::string name) { m_name = std::move(name); }
    void setHint(std::string hint) { m_hint = std::move(hint); }
    void setImportant(bool important) { m_important = important; }
    void setGroup(int32_t group) { m_group = group; }

    int32_t type() const { return m_type; }
    const std::string& name() const { return m_name; }
    const std::string& hint() const { return m_hint; }
    bool important() const { return m_important; }
    int32_t group() const { return m_group; }
    int64_t valueInt64() const { return asInt64(m_value); }
    double valueDouble() const { return asDouble(m_value); }
    int32_t valueInt32() const { return static_cast<int32_t>(valueInt64()); }
    bool valueBool() const { return valueInt64() != 0; }
    int64_t minInt64() const { return asInt64(m_min); }
    int64_t maxInt64() const { return asInt64(m_max); }
    int64_t stepInt64() const { return asInt64(m_step); }
    double minDouble() const { return asDouble(m_min); }
    double maxDouble() const { return asDouble(m_max); }
    double stepDouble() const { return asDouble(m_step); }
    const std::string& text() const { return m_text; }
    const std::vector<int64_t>& integerOptions() const { return m_integerOptions; }
    const std::vector<double>& doubleOptions() const { return m_doubleOptions; }
    const std::vector<std::string>& textOptions() const { return m_textOptions; }
    const std::vector<std::string>& localisedTextOptions() const { return m_localisedTextOptions; }
    // Red, green, blue, alpha.
    std::array<uint8_t, 4> colour() const;
    // RRGGBBAA in upper-case hexadecimal.
    std::string colourText() const;

    std::optional<std::string> displayText() const;
    bool equals(const ScriptInput& other) const;

private:
    using Slot = uint64_t;
    static bool isDoubleType(int32_t type) { return type == Double; }
    static bool isIntegerValued(int32_t type);
    int64_t asInt64(Slot slot) const;
    double asDouble(Slot slot) const;
    static Slot fromInt(int64_t value);
    static Slot fromDouble(double value);
    void setIntegerState(int64_t value, int64_t min, int64_t max, int64_t step);
    void setDoubleState(double value, double min, double max, double step);
    void makeInteger();
    void makeDouble();
    void clearOptions();
    void updateTextMax();

    int32_t m_type = None;
    std::string m_name;
    std::string m_hint;
    Slot m_value = 0;
    Slot m_min = 0;
    Slot m_max = 0;
    Slot m_step = 0;
    std::string m_text;
    std::vector<int64_t> m_integerOptions;
    std::vector<double> m_doubleOptions;
    std::vector<std::string> m_textOptions;
    std::vector<std::string> m_localisedTextOptions;
    int32_t m_group = -1;
    bool m_important = true;
};

} // namespace vizevod
