#include "engine/text/FormatStringContext.h"

#include "engine/base/ProcessValues.h"

#include <atomic>
#include <cstdlib>

namespace F2::l10n {

namespace {

std::atomic<std::int64_t> g_defaultTimeOffset{0};

} // namespace

FormatStringContext::FormatStringContext()
    : m_locale(currentLocaleName())
    , m_timeOffset(g_defaultTimeOffset.load(std::memory_order_relaxed)) {}

FormatStringContext::~FormatStringContext() = default;

void FormatStringContext::setDefaultTimeOffset(std::int64_t seconds) {
    g_defaultTimeOffset.store(seconds, std::memory_order_relaxed);
}

std::int64_t FormatStringContext::defaultTimeOffset() {
    return g_defaultTimeOffset.load(std::memory_order_relaxed);
}

void FormatStringContext::setArgument(std::size_t index, ModelValue value) {
    unbindRow();
    if (m_positional.size() <= index)
        m_positional.resize(index + 1);
    m_positional[index] = std::move(value);
}

void FormatStringContext::setArgument(const std::string& name, ModelValue value) {
    unbindRow();
    m_named[name] = std::move(value);
}

void FormatStringContext::addArgument(ModelValue value) {
    unbindRow();
    m_positional.push_back(std::move(value));
}

void FormatStringContext::clearArguments() {
    unbindRow();
    m_positional.clear();
    m_named.clear();
}

ModelValue FormatStringContext::argument(std::string_view name) const {
    if (!rowBound()) {
        if (m_named.empty())
            return {};
        const auto found = m_named.find(std::string(name));
        return found == m_named.end() ? ModelValue() : found->second;
    }
    if (name.empty() || name.front() != '[')
        return m_row->data(name);

    // "[N]role" or "['Header']role": a cell of the bound row, "display" when no role follows.
    const std::size_t close = name.find(']', 1);
    if (close == std::string_view::npos || close == 1)
        return {}; // no model index type on this layer: an unaddressable cell reads as nothing
    int column = -1;
    if (name[1] == '\'') {
        const std::size_t quoteEnd = close > 2 && name[close - 1] == '\'' ? close - 1 : close;
        if (quoteEnd > 2)
            column = m_row->columnByName(std::string(name.substr(2, quoteEnd - 2)));
    } else {
        const std::string digits(name.substr(1, close - 1));
        column = static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
    }
    if (column == -1)
        return {};
    const std::string_view role = name.substr(close + 1);
    return m_row->cellData(column, role.empty() ? std::string_view("display") : role);
}

ModelValue FormatStringContext::argument(std::size_t index) const {
    if (rowBound())
        return m_row->cellData(static_cast<int>(index), "display");
    if (index < m_positional.size())
        return m_positional[index];
    return {};
}

namespace details {

PluralContext::PluralContext(const FormatStringContext& parent)
    : m_parent(parent) {
    setLocale(parent.locale());
    setCurrency(parent.currency());
    setTimeOffset(parent.timeOffset());
}

PluralContext::~PluralContext() = default;

ModelValue PluralContext::argument(std::string_view name) const {
    if (name == "#")
        return ModelValue(number);
    return m_parent.argument(name);
}

ModelValue PluralContext::argument(std::size_t index) const {
    return m_parent.argument(index);
}

} // namespace details
} // namespace F2::l10n
