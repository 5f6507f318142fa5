#pragma once

#include "engine/text/ModelValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace F2::l10n {

// What a context reads from a bound model row. The item models supply an implementation over their
// persistent index; while none is bound (or it has become invalid) arguments come from the context.
class FormatRow {
public:
    virtual ~FormatRow() = default;
    virtual bool isValid() const = 0;
    // The bound cell's own data for a role.
    virtual ModelValue data(std::string_view role) const = 0;
    // Data of the cell at `column` of the bound row; empty when there is no such cell.
    virtual ModelValue cellData(int column, std::string_view role) const = 0;
    // The column whose header is `header`, or -1.
    virtual int columnByName(const std::string& header) const = 0;
};

// The argument values of one formatting, positional and named (or a bound model row), with the
// locale, currency and time offset that typed arguments use.
class FormatStringContext {
public:
    FormatStringContext();
    virtual ~FormatStringContext();
    FormatStringContext(const FormatStringContext&) = default;
    FormatStringContext& operator=(const FormatStringContext&) = default;
    FormatStringContext(FormatStringContext&&) = default;
    FormatStringContext& operator=(FormatStringContext&&) = default;

    virtual void setArgument(std::size_t index, ModelValue value);
    virtual void setArgument(const std::string& name, ModelValue value);
    virtual void addArgument(ModelValue value);
    virtual ModelValue argument(std::string_view name) const;
    virtual ModelValue argument(std::size_t index) const;

    void clearArguments();

    void bindRow(std::shared_ptr<const FormatRow> row) { m_row = std::move(row); }
    void unbindRow() { m_row.reset(); }

    void setCurrency(const std::string& currency) { m_currency = currency; }
    const std::string& currency() const { return m_currency; }
    void setLocale(const std::string& locale) { m_locale = locale; }
    const std::string& locale() const { return m_locale; }
    void setTimeOffset(std::int64_t seconds) { m_timeOffset = seconds; }
    std::int64_t timeOffset() const { return m_timeOffset; }

    // Offset copied by contexts created afterwards (the user's display shift in seconds).
    static void setDefaultTimeOffset(std::int64_t seconds);
    static std::int64_t defaultTimeOffset();

protected:
    bool rowBound() const { return m_row && m_row->isValid(); }

private:
    std::shared_ptr<const FormatRow> m_row;
    std::vector<ModelValue> m_positional;
    std::unordered_map<std::string, ModelValue> m_named;
    std::string m_locale;
    std::string m_currency;
    std::int64_t m_timeOffset = 0;
};

namespace details {

// The context a plural case is formatted with: "{#}" reads the plural number, everything else the
// parent's arguments.
class PluralContext final : public FormatStringContext {
public:
    explicit PluralContext(const FormatStringContext& parent);
    ~PluralContext() override;

    ModelValue argument(std::string_view name) const override;
    ModelValue argument(std::size_t index) const override;

    std::int64_t number = 0;

private:
    const FormatStringContext& m_parent;
};

} // namespace details
} // namespace F2::l10n
