#include "app/chart/indicators/ScriptInput.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>

namespace vizevod {

namespace {

using F2::json::JsonValue;

constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr double kDoubleMax = std::numeric_limits<double>::max();

constexpr std::array<const char*, 16> kTypeWords = {"",
                                                    "integer",
                                                    "double",
                                                    "boolean",
                                                    "active",
                                                    "candle_duration",
                                                    "string",
                                                    "integer_selection",
                                                    "double_selection",
                                                    "string_selection",
                                                    "color",
                                                    "line_width",
                                                    "plot_visibility",
                                                    "plot_shape_style",
                                                    "plot_shape_size",
                                                    "plot_shape_location"};

const std::vector<std::string>& shapeStyleWords() {
    static const std::vector<std::string> words = {"↓", "↑", "●", "+", "◆", "P",
                                                   "⇓", "⇑", "■", "▼", "▲", "X"};
    return words;
}

const std::vector<std::string>& shapeSizeWords() {
    static const std::vector<std::string> words = {"Auto", "Huge", "Large", "Normal", "Small", "Tiny"};
    return words;
}

const std::vector<std::string>& shapeLocationWords() {
    static const std::vector<std::string> words = {"Above bar", "Absolute", "Below bar", "Bottom", "Top"};
    return words;
}

template <class T> const T* optionAt(const std::vector<T>& options, int64_t index) {
    if (index < 0 || static_cast<uint64_t>(index) >= options.size())
        return nullptr;
    return &options[static_cast<size_t>(index)];
}

std::string formatG(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}

int64_t readInteger(const JsonValue& object, const char* key, int64_t current) {
    const JsonValue& value = object.get(key);
    return value.isNumber() ? value.asInt64() : current;
}

double readNumber(const JsonValue& object, const char* key, double current) {
    const JsonValue& value = object.get(key);
    return value.isNumber() ? value.asDouble() : current;
}

} // namespace

ScriptInput::ScriptInput(const JsonValue& json) {
    fromJson(json);
}

ScriptInput::ScriptInput(int32_t type) {
    setType(type);
}

bool ScriptInput::isIntegerValued(int32_t type) {
    switch (type) {
    case Integer:
    case Active:
    case CandleDuration:
    case Color:
    case LineWidth:
    case PlotShapeStyle:
    case PlotShapeSize:
    case PlotShapeLocation:
        return true;
    default:
        return false;
    }
}

int64_t ScriptInput::asInt64(Slot slot) const {
    if (m_type == String)
        return 0;
    if (isDoubleType(m_type))
        return static_cast<int64_t>(std::bit_cast<double>(slot));
    return static_cast<int64_t>(slot);
}

double ScriptInput::asDouble(Slot slot) const {
    if (m_type == String)
        return 0.0;
    if (isDoubleType(m_type))
        return std::bit_cast<double>(slot);
    return static_cast<double>(static_cast<int64_t>(slot));
}

ScriptInput::Slot ScriptInput::fromInt(int64_t value) {
    return static_cast<Slot>(value);
}

ScriptInput::Slot ScriptInput::fromDouble(double value) {
    return std::bit_cast<Slot>(value);
}

void ScriptInput::setIntegerState(int64_t value, int64_t min, int64_t max, int64_t step) {
    m_value = fromInt(value);
    m_min = fromInt(min);
    m_max = fromInt(max);
    m_step = fromInt(step);
}

void ScriptInput::setDoubleState(double value, double min, double max, double step) {
    m_value = fromDouble(value);
    m_min = fromDouble(min);
    m_max = fromDouble(max);
    m_step = fromDouble(step);
}

void ScriptInput::clearOptions() {
    m_integerOptions.clear();
    m_doubleOptions.clear();
    m_textOptions.clear();
    m_localisedTextOptions.clear();
}

void ScriptInput::setType(int32_t type) {
    if (type == m_type || type < Integer || type > PlotShapeLocation)
        return;
    switch (type) {
    case Integer:
    case Active:
    case CandleDuration:
    case IntegerSelection:
    case DoubleSelection:
    case StringSelection:
    case Color:
        if (!isIntegerValued(m_type)) {
            setIntegerState(0, kInt64Min, kInt64Max, 1);
            clearOptions();
        }
        if (type != Integer)
            m_min = fromInt(0);
        break;
    case Double:
        setDoubleState(0.0, -kDoubleMax, kDoubleMax, 1.0);
        break;
    case Boolean:
    case PlotVisibility:
        setIntegerState(0, 0, 1, 1);
        break;
    case String:
        m_text.clear();
        break;
    case LineWidth:
        setIntegerState(1, 1, 4, 1);
        break;
    case PlotShapeStyle:
        setIntegerState(11, 0, 11, 1);
        break;
    case PlotShapeSize:
        setIntegerState(0, 0, 5, 1);
        break;
    case PlotShapeLocation:
        setIntegerState(0, 0, 4, 1);
        break;
    }
    m_type = type;
}

bool ScriptInput::fromJson(const JsonValue& json) {
    m_type = None;
    if (!json.isObject())
        return false;
    const std::string word = json.get("type").asString();
    int32_t code = None;
    for (size_t i = 1; i < kTypeWords.size(); ++i) {
        if (word == kTypeWords[i])
            code = static_cast<int32_t>(i);
    }
    if (code == None)
        return false;
    m_name = json.get("name").asString();
    m_important = json.get("important").toBool(m_important);
    m_hint = json.get("hint").asString();
    setType(code);
    switch (code) {
    case Integer:
        setIntegerState(readInteger(json, "value", valueInt64()), readInteger(json, "min", minInt64()),
                        readInteger(json, "max", maxInt64()), readInteger(json, "step", stepInt64()));
        break;
    case Double:
        setDoubleState(readNumber(json, "value", valueDouble()), readNumber(json, "min", minDouble()),
                       readNumber(json, "max", maxDouble()), readNumber(json, "step", stepDouble()));
        break;
    case Boolean:
    case PlotVisibility:
        m_value = fromInt(json.get("value").toBool(false) ? 1 : 0);
        break;
    case String:
        m_text = json.get("value").asString();
        break;
    case IntegerSelection:
    case DoubleSelection:
        m_value = fromInt(readInteger(json, "value", 0));
        for (const JsonValue& option : json.get("options").asArray()) {
            if (code == IntegerSelection)
                m_integerOptions.push_back(option.asInt64());
            else
                m_doubleOptions.push_back(option.asDouble());
        }
        m_max = fromInt(static_cast<int64_t>(code == IntegerSelection ? m_integerOptions.size()
                                                                      : m_doubleOptions.size()) -
                        1);
        break;
    case StringSelection:
        m_value = fromInt(readInteger(json, "value", 0));
        for (const JsonValue& option : json.get("options").asArray())
            m_textOptions.push_back(option.asString());
        for (const JsonValue& option : json.get("loc_options").asArray())
            m_localisedTextOptions.push_back(option.asString());
        updateTextMax();
        break;
    default: {
        const int64_t fallback = code == LineWidth ? 1 : code == PlotShapeStyle ? 11 : 0;
        m_value = fromInt(readInteger(json, "value", fallback));
        break;
    }
    }
    return true;
}

JsonValue ScriptInput::valueToJson() const {
    switch (m_type) {
    case Double:
        return JsonValue(valueDouble());
    case Boolean:
    case PlotVisibility:
        return JsonValue(valueBool());
    case String:
        return JsonValue(m_text);
    default:
        return JsonValue(static_cast<long long>(valueInt64()));
    }
}

bool ScriptInput::valueFromJson(const JsonValue& json) {
    switch (m_type) {
    case Double:
        m_value = fromDouble(json.isNumber() ? json.asDouble() : valueDouble());
        return true;
    case Boolean:
    case PlotVisibility:
        m_value = fromInt(json.isBool() ? (json.asBool() ? 1 : 0) : valueInt64());
        return true;
    case String:
        if (json.isString())
            m_text = json.asString();
        return true;
    default:
        if (m_type < Integer || m_type > PlotShapeLocation)
            return false;
        m_value = fromInt(json.isInteger() ? json.asInt64() : valueInt64());
        return true;
    }
}

void ScriptInput::makeInteger() {
    if (!isIntegerValued(m_type)) {
        setIntegerState(0, kInt64Min, kInt64Max, 1);
        clearOptions();
        m_type = Integer;
    }
}

void ScriptInput::makeDouble() {
    if (m_type != Double) {
        setDoubleState(0.0, -kDoubleMax, kDoubleMax, 1.0);
        clearOptions();
        m_type = Double;
    }
}

void ScriptInput::setIntegerValue(int64_t value) {
    makeInteger();
    m_value = fromInt(std::clamp(value, std::min(minInt64(), maxInt64()), maxInt64()));
}

void ScriptInput::setIntegerMin(int64_t value) {
    makeInteger();
    m_min = fromInt(std::min(value, maxInt64()));
    setIntegerValue(valueInt64());
}

void ScriptInput::setIntegerMax(int64_t value) {
    makeInteger();
    m_max = fromInt(std::max(value, minInt64()));
    setIntegerValue(valueInt64());
}

void ScriptInput::setIntegerStep(int64_t value) {
    makeInteger();
    m_step = fromInt(value);
}

void ScriptInput::setDoubleValue(double value) {
    makeDouble();
    m_value = fromDouble(std::clamp(value, std::min(minDouble(), maxDouble()), maxDouble()));
}

void ScriptInput::setDoubleMin(double value) {
    makeDouble();
    m_min = fromDouble(std::min(value, maxDouble()));
    setDoubleValue(valueDouble());
}

void ScriptInput::setDoubleMax(double value) {
    makeDouble();
    m_max = fromDouble(std::max(value, minDouble()));
    setDoubleValue(valueDouble());
}

void ScriptInput::setDoubleStep(double value) {
    makeDouble();
    m_step = fromDouble(value);
}

void ScriptInput::setBoolean(bool value) {
    clearOptions();
    m_type = Boolean;
    setIntegerState(value ? 1 : 0, 0, 1, 1);
}

void ScriptInput::setVisibility(bool value) {
    setBoolean(value);
    m_type = PlotVisibility;
}

void ScriptInput::setColour(uint32_t rgba) {
    makeInteger();
    m_min = fromInt(0);
    setIntegerValue(static_cast<int64_t>(__builtin_bswap32(rgba)));
}

void ScriptInput::setLineWidth(double value) {
    if (m_type != LineWidth) {
        clearOptions();
        m_type = LineWidth;
        setIntegerState(1, 1, 4, 1);
    }
    const double clamped = std::clamp(value, 1.0, 4.0);
    m_value = fromInt(static_cast<int64_t>(clamped));
}

void ScriptInput::setShapeStyle(int64_t value) {
    if (m_type != PlotShapeStyle) {
        clearOptions();
        m_type = PlotShapeStyle;
        setIntegerState(11, 0, 11, 1);
    }
    m_value = fromInt(value);
}

void ScriptInput::setShapeSize(int64_t value) {
    if (m_type != PlotShapeSize) {
        clearOptions();
        m_type = PlotShapeSize;
        setIntegerState(0, 0, 5, 1);
    }
    m_value = fromInt(value);
}

void ScriptInput::setShapeLocation(int64_t value) {
    if (m_type != PlotShapeLocation) {
        clearOptions();
        m_type = PlotShapeLocation;
        setIntegerState(0, 0, 4, 1);
    }
    m_value = fromInt(value);
}

void ScriptInput::setIntegerOptions(std::vector<int64_t> options) {
    clearOptions();
    m_type = IntegerSelection;
    m_integerOptions = std::move(options);
    setIntegerState(0, 0, static_cast<int64_t>(m_integerOptions.size()) - 1, 1);
}

void ScriptInput::setDoubleOptions(std::vector<double> options) {
    clearOptions();
    m_type = DoubleSelection;
    m_doubleOptions = std::move(options);
    setIntegerState(0, 0, static_cast<int64_t>(m_doubleOptions.size()) - 1, 1);
}

void ScriptInput::updateTextMax() {
    m_max = fromInt(static_cast<int64_t>(std::max(m_textOptions.size(), m_localisedTextOptions.size())) - 1);
}

void ScriptInput::setTextOptions(std::vector<std::string> options) {
    if (m_type != StringSelection) {
        m_integerOptions.clear();
        m_doubleOptions.clear();
        m_type = StringSelection;
        setIntegerState(0, 0, 0, 1);
    }
    m_textOptions = std::move(options);
    updateTextMax();
}

void ScriptInput::selectOption(int64_t index) {
    if (m_type == IntegerSelection || m_type == DoubleSelection || m_type == StringSelection)
        m_value = fromInt(std::min(index, maxInt64()));
}

void ScriptInput::selectText(const std::string& text) {
    if (m_type != StringSelection)
        return;
    const auto it = std::find(m_textOptions.begin(), m_textOptions.end(), text);
    if (it != m_textOptions.end())
        selectOption(it - m_textOptions.begin());
}

void ScriptInput::selectLocalisedText(const std::string& text) {
    if (m_type != StringSelection)
        return;
    const auto it = std::find(m_localisedTextOptions.begin(), m_localisedTextOptions.end(), text);
    if (it != m_localisedTextOptions.end())
        selectOption(it - m_localisedTextOptions.begin());
}

std::array<uint8_t, 4> ScriptInput::colour() const {
    const uint32_t value = static_cast<uint32_t>(valueInt64());
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

std::string ScriptInput::colourText() const {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%08X", static_cast<uint32_t>(valueInt64()));
    return buffer;
}

std::optional<std::string> ScriptInput::displayText() const {
    const int64_t index = valueInt64();
    switch (m_type) {
    case Integer:
        return std::to_string(index);
    case Double:
        return formatG(valueDouble());
    case Boolean:
        return std::string(valueBool() ? "true" : "false");
    case String:
        return m_text;
    case IntegerSelection:
        if (const int64_t* option = optionAt(m_integerOptions, index))
            return std::to_string(*option);
        return std::nullopt;
    case DoubleSelection:
        if (const double* option = optionAt(m_doubleOptions, index))
            return formatG(*option);
        return std::nullopt;
    case StringSelection:
        if (const std::string* option = optionAt(m_textOptions, index))
            return *option;
        return std::nullopt;
    case PlotShapeStyle:
    case PlotShapeSize:
    case PlotShapeLocation: {
        const auto& words = m_type == PlotShapeStyle  ? shapeStyleWords()
                            : m_type == PlotShapeSize ? shapeSizeWords()
                                                      : shapeLocationWords();
        if (const std::string* word = optionAt(words, index))
            return *word;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool ScriptInput::equals(const ScriptInput& other) const {
    if (m_name != other.m_name || m_type != other.m_type)
        return false;
    // A selection outside its list has no option to compare; such records match only by index.
    auto sameOption = [&](const auto* mine, const auto* theirs) {
        if (mine && theirs)
            return *mine == *theirs;
        return !mine && !theirs && valueInt64() == other.valueInt64();
    };
    switch (m_type) {
    case Integer:
    case Boolean:
    case PlotShapeStyle:
    case PlotShapeSize:
    case PlotShapeLocation:
        return valueInt64() == other.valueInt64();
    case Double:
        return valueDouble() == other.valueDouble();
    case String:
        return m_text == other.m_text;
    case IntegerSelection:
        return sameOption(optionAt(m_integerOptions, valueInt64()),
                          optionAt(other.m_integerOptions, other.valueInt64()));
    case DoubleSelection:
        return sameOption(optionAt(m_doubleOptions, valueInt64()),
                          optionAt(other.m_doubleOptions, other.valueInt64()));
    case StringSelection:
        return sameOption(optionAt(m_textOptions, valueInt64()),
                          optionAt(other.m_textOptions, other.valueInt64()));
    default:
        return false;
    }
}

} // namespace vizevod
