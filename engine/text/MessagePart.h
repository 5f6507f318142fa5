#pragma once

#include <cstdint>
#include <fmt/format.h>

namespace F2 {
class ModelValue;
class MemoryPool;
} // namespace F2

namespace F2::l10n {

class FormatStringContext;

namespace details {

// The buffer every part appends to: 500 bytes inline, then the heap.
using OutputBuffer = fmt::memory_buffer;

// One piece of a parsed message. Parts live in their message's pool and are never destroyed one by
// one, so they own nothing that needs freeing.
class MessagePart {
public:
    virtual ~MessagePart() = default;
    virtual void format(OutputBuffer& out, const FormatStringContext& context) const = 0;

    MessagePart* next = nullptr;
    MessagePart* last = nullptr;
    int kind = 0; // 1 text, 0 argument
};

void formatParts(const MessagePart* first, OutputBuffer& out, const FormatStringContext& context);

class TextMessagePart final : public MessagePart {
public:
    TextMessagePart(const char* text, std::size_t length)
        : text(text)
        , length(length) {
        kind = 1;
    }
    void format(OutputBuffer& out, const FormatStringContext& context) const override;

    const char* text;
    std::size_t length;
};

struct ArgumentId {
    const char* name = nullptr;
    std::int32_t index = 0;
};

class Argument : public MessagePart {
public:
    explicit Argument(ArgumentId id)
        : id(id) {}
    ModelValue value(const FormatStringContext& context) const;

    ArgumentId id;
};

class NoneArg final : public Argument {
public:
    NoneArg(ArgumentId id, const char* placeholder)
        : Argument(id)
        , placeholder(placeholder) {}
    void format(OutputBuffer& out, const FormatStringContext& context) const override;

    const char* placeholder; // "%1", "%ticker" for the percent forms, else null
};

enum class ArgType : int { Number = 0, Money = 1, Date = 2, Time = 3, Duration = 4 };
enum class ArgStyle : int { None = 0, Integer, Short, Long, NumericShort, NumericLong, Pattern };

class SimpleArg final : public Argument {
public:
    SimpleArg(ArgumentId id, ArgType type, ArgStyle style, const char* pattern)
        : Argument(id)
        , type(type)
        , style(style)
        , pattern(pattern) {}
    void format(OutputBuffer& out, const FormatStringContext& context) const override;

    ArgType type;
    ArgStyle style;
    const char* pattern;
};

struct CaseSelector {
    const char* keyword = nullptr;
    std::int32_t number = 0;
    bool isOther = false;
};

// The cases of a plural or select argument, in the order written, plus the "other" message.
class CaseList {
public:
    struct Entry {
        const char* keyword;
        std::int32_t number;
        const MessagePart* message;
    };

    explicit CaseList(MemoryPool* pool)
        : pool(pool) {}
    void add(const CaseSelector& selector, const MessagePart* message);
    std::size_t size() const { return count; }
    const Entry& at(std::size_t i) const { return *entries[(head + i) & (capacity - 1)]; }

    MemoryPool* pool;
    Entry** entries = nullptr;
    std::size_t head = 0;
    std::size_t count = 0;
    std::size_t capacity = 0;
    const MessagePart* other = nullptr;
    std::int32_t offset = 0;
};

class PluralArg final : public Argument {
public:
    PluralArg(ArgumentId id, const CaseList& cases)
        : Argument(id)
        , cases(cases) {}
    void format(OutputBuffer& out, const FormatStringContext& context) const override;

    CaseList cases;
};

class SelectArg final : public Argument {
public:
    SelectArg(ArgumentId id, const CaseList& cases)
        : Argument(id)
        , cases(cases) {}
    void format(OutputBuffer& out, const FormatStringContext& context) const override;

    CaseList cases;
};

} // namespace details
} // namespace F2::l10n
