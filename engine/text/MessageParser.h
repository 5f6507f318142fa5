#pragma once

#include "engine/text/MessagePart.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace F2 {
class MemoryPool;
}

namespace F2::l10n::details {

// Value of every terminal: a pool copy of the token text (or null) and the token number.
struct TokenValue {
    const char* text = nullptr;
    std::size_t length = 0;
    std::int32_t number = 0;
};

// Shift-reduce parser over the message grammar; every part it builds lives in the given pool.
class MessageParser {
public:
    static constexpr int maxStack = 100;
    static constexpr std::size_t maxStackText = 511;

    explicit MessageParser(MemoryPool& pool)
        : m_pool(pool) {}

    // A null or empty text gives an empty, successful result.
    void parse(const char* text, std::size_t length);

    const MessagePart* root() const { return m_root; }
    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }

    struct Entry;

private:
    enum class Step { Shifted, Accepted, Failed };

    Step feed(int token, const TokenValue& value);
    void reduce(int rule);
    void syntaxError();
    bool push(int state, int symbol);

    MemoryPool& m_pool;
    const MessagePart* m_root = nullptr;
    std::string m_error;
    bool m_failed = false;
    std::int32_t m_autoIndex = -1;
    Entry* m_stack = nullptr;
    int m_top = 0;
};

} // namespace F2::l10n::details
