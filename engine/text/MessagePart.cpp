#include "engine/text/MessagePart.h"

#include "engine/text/FormatStringContext.h"
#include "engine/text/MemoryPool.h"
#include "engine/text/MessageStyles.h"
#include "engine/text/PluralRules.h"

#include <cstring>

namespace F2::l10n::details {

void formatParts(const MessagePart* first, OutputBuffer& out, const FormatStringContext& context) {
    for (const MessagePart* part = first; part; part = part->next)
        part->format(out, context);
}

void TextMessagePart::format(OutputBuffer& out, const FormatStringContext&) const {
    if (text)
        out.append(text, text + length);
}

ModelValue Argument::value(const FormatStringContext& context) const {
    if (id.name)
        return context.argument(std::string_view(id.name));
    return context.argument(static_cast<std::size_t>(static_cast<std::uint32_t>(id.index)));
}

void NoneArg::format(OutputBuffer& out, const FormatStringContext& context) const {
    const ModelValue v = value(context);
    if (v.isEmpty()) {
        if (placeholder)
            out.append(placeholder, placeholder + std::strlen(placeholder));
        return;
    }
    if (const auto* text = v.get<std::string>()) {
        out.append(text->data(), text->data() + text->size());
        return;
    }
    const std::string text = v.toString(std::string());
    out.append(text.data(), text.data() + text.size());
}

void SimpleArg::format(OutputBuffer& out, const FormatStringContext& context) const {
    const ModelValue v = value(context);
    switch (type) {
    case ArgType::Number:
        formatNumber(out, v.toDouble(0.0), style, pattern);
        break;
    case ArgType::Money:
        formatMoney(out, v.toDouble(0.0), context.currency(), style, pattern);
        break;
    case ArgType::Date:
    case ArgType::Time:
        formatDateTime(out, toNanoseconds(v), context, type == ArgType::Time, style, pattern);
        break;
    case ArgType::Duration:
        formatDuration(out, toNanoseconds(v), context.locale(), style, pattern);
        break;
    }
}

void CaseList::add(const CaseSelector& selector, const MessagePart* message) {
    if (selector.isOther) {
        other = message;
        return;
    }
    if (count == capacity) {
        const std::size_t grown = capacity ? capacity * 2 : 8;
        auto** bigger = static_cast<Entry**>(pool->allocateSmall(grown * sizeof(Entry*)));
        for (std::size_t i = 0; i < count; ++i)
            bigger[i] = entries[(head + i) & (capacity - 1)];
        entries = bigger;
        head = 0;
        capacity = grown;
    }
    entries[(head + count) & (capacity - 1)] =
        pool->make<Entry>(Entry{selector.keyword, selector.number, message});
    ++count;
}

void PluralArg::format(OutputBuffer& out, const FormatStringContext& context) const {
    PluralContext plural(context);
    const ModelValue v = value(plural);
    if (!v.isNumber()) {
        if (cases.other)
            formatParts(cases.other, out, plural);
        return;
    }
    const std::int32_t n = v.toInt(0);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CaseList::Entry& entry = cases.at(i);
        if (!entry.keyword && entry.number == n) {
            plural.number = n;
            formatParts(entry.message, out, plural);
            return;
        }
    }
    const std::int64_t shifted = static_cast<std::int64_t>(n) - cases.offset;
    const std::string& category = pluralCategory(plural.locale(), static_cast<double>(shifted));
    const MessagePart* chosen = cases.other;
    if (!category.empty()) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const CaseList::Entry& entry = cases.at(i);
            if (entry.keyword && category == entry.keyword) {
                chosen = entry.message;
                break;
            }
        }
    }
    plural.number = shifted;
    if (chosen)
        formatParts(chosen, out, plural);
}

void SelectArg::format(OutputBuffer& out, const FormatStringContext& context) const {
    const ModelValue v = value(context);
    const MessagePart* chosen = nullptr;
    bool found = false;
    if (v.isString()) {
        const std::string key = v.toString(std::string());
        for (std::size_t i = 0; i < cases.size() && !found; ++i) {
            const CaseList::Entry& entry = cases.at(i);
            if (entry.keyword && key == entry.keyword) {
                chosen = entry.message;
                found = true;
            }
        }
    } else {
        const std::int32_t n = v.toInt(0);
        for (std::size_t i = 0; i < cases.size() && !found; ++i) {
            const CaseList::Entry& entry = cases.at(i);
            if (!entry.keyword && entry.number == n) {
                chosen = entry.message;
                found = true;
            }
        }
    }
    if (!found)
        chosen = cases.other;
    if (chosen)
        formatParts(chosen, out, context);
}

} // namespace F2::l10n::details
