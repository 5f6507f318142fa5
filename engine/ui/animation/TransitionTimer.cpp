#include "engine/ui/animation/TransitionTimer.h"

#include "engine/ui/element/UIEnvironment.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace F2 {

namespace {

float g_transitionSpeed = 1.0f;

struct Named {
    std::string_view name;
    std::int32_t id;
};
constexpr Named kProperties[] = {
    {"x", 0},          {"y", 1},           {"width", 2},          {"height", 3},
    {"opacity", 4},    {"alpha", 5},       {"color", 6},          {"font-scale", 7},
    {"margin-top", 8}, {"margin-left", 9}, {"margin-bottom", 10}, {"margin-right", 11},
    {"margins", 12},   {"scale", 13},      {"angle", 14},         {"pivot", 15},
    {"all", 16},
};

std::int32_t propertyId(std::string_view name) {
    for (const auto& entry : kProperties) {
        if (entry.name == name)
            return entry.id;
    }
    return TransitionSpec::kUnknownProperty;
}

EasingFunction easingByName(std::string_view name) {
    if (name == "linear")
        return easeLinear;
    if (name == "ease")
        return easeCss;
    if (name == "ease-in")
        return easeCssIn;
    if (name == "ease-out")
        return easeCssOut;
    if (name == "ease-in-out")
        return easeCssInOut;
    return nullptr;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A decimal integer of the leading digits; -1 when it does not fit 32 bits or there are none.
std::int64_t leadingInteger(const std::string& digits) {
    std::size_t length = 0;
    while (length < digits.size() && std::isdigit(static_cast<unsigned char>(digits[length])))
        ++length;
    if (length == 0 || length > 10)
        return -1;
    const std::int64_t value = std::strtoll(digits.substr(0, length).c_str(), nullptr, 10);
    return value > 0x7FFFFFFF ? -1 : value;
}

} // namespace

std::int64_t parseTransitionDuration(std::string_view text) {
    std::string number;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            number.push_back(c);
            continue;
        }
        if (c == 'm') {
            if (i + 1 < text.size() && text[i + 1] == 's' && !number.empty())
                return leadingInteger(number);
            return -1;
        }
        if (c == 's') {
            if (i + 1 == text.size() && !number.empty()) {
                const std::int64_t seconds = leadingInteger(number);
                return seconds < 0 ? -1 : seconds * 1000;
            }
            return -1;
        }
        return -1;
    }
    return -1;
}

std::vector<TransitionSpec> parseTransitionSpecs(std::string_view text) {
    std::vector<TransitionSpec> result;
    if (text.empty())
        return result;
    std::size_t itemStart = 0;
    while (itemStart <= text.size()) {
        std::size_t itemEnd = text.find(',', itemStart);
        if (itemEnd == std::string_view::npos)
            itemEnd = text.size();
        const std::string_view item = text.substr(itemStart, itemEnd - itemStart);
        TransitionSpec spec;
        int field = 0;
        std::size_t i = 0;
        while (i < item.size() && field < 4) {
            while (i < item.size() && isBlank(item[i]))
                ++i;
            const std::size_t start = i;
            while (i < item.size() && !isBlank(item[i]))
                ++i;
            if (i == start)
                continue;
            const std::string_view piece = item.substr(start, i - start);
            switch (field++) {
            case 0:
                spec.property = propertyId(piece);
                break;
            case 1:
                spec.duration = parseTransitionDuration(piece);
                break;
            case 2:
                spec.easing = easingByName(piece);
                break;
            default:
                spec.delay = parseTransitionDuration(piece);
                break;
            }
        }
        if (spec.isValid())
            result.push_back(spec);
        itemStart = itemEnd + 1;
    }
    return result;
}

void setTransitionSpeed(float factor) {
    if (factor > 0.0f)
        g_transitionSpeed = factor;
    else if (factor < 0.0f)
        g_transitionSpeed = std::numeric_limits<float>::max();
}

float transitionSpeed() {
    return g_transitionSpeed;
}

std::uint32_t TransitionTimer::scaledDuration() const {
    const float scaled = static_cast<float>(m_duration) / g_transitionSpeed;
    if (!(scaled >= 0.0f) || scaled >= 4294967295.0f)
        return 0;
    return static_cast<std::uint32_t>(scaled);
}

bool TransitionTimer::markFirstUse() {
    if (m_startTicks != kNeverUsed)
        return false;
    m_startTicks = UIEnvironment::current().wallTicks();
    return true;
}

bool TransitionTimer::start() {
    if (m_running)
        return false;
    const std::uint32_t scaled = scaledDuration();
    m_startTicks = UIEnvironment::current().wallTicks() + m_delay * 10'000;
    m_endTicks = m_startTicks + static_cast<std::int64_t>(scaled) * 10'000;
    m_running = scaled != 0;
    return true;
}

bool TransitionTimer::stop() {
    if (!m_running)
        return false;
    m_running = false;
    return true;
}

float TransitionTimer::progress() {
    if (!m_running)
        return 1.0f;
    const std::int64_t now = UIEnvironment::current().wallTicks();
    if (now < m_startTicks)
        return 0.0f;
    if (now >= m_endTicks) {
        m_running = false;
        return 1.0f;
    }
    const std::uint32_t scaled = scaledDuration();
    float p =
        scaled == 0 ? 1.0f : static_cast<float>((now - m_startTicks) / 10'000) / static_cast<float>(scaled);
    if (m_easing)
        p = m_easing(p);
    return p;
}

} // namespace F2
