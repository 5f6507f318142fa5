#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace F2 {

// State of the streaming Base64 coder, carried from block to block.
struct Base64State {
    int step = 0;              // input bytes (0, 1 or 2) of the current three-byte group consumed
    unsigned char pending = 0; // six-bit value of the incomplete group
    int groupCount = 0;        // completed four-character groups (never used to break lines)
};

void base64InitState(Base64State& state);
// Writes the characters for `length` input bytes, carrying an incomplete group in the state.
// Returns the number of characters written: at most 4 * ((length + 2) / 3).
std::size_t base64EncodeBlock(const unsigned char* input, std::size_t length, char* output,
                              Base64State& state);
// Writes the last character and its padding, then a line feed that is not counted. Needs room for
// four bytes; returns the count without the line feed.
std::size_t base64EncodeEnd(char* output, Base64State& state);

// Standard Base64 with padding, no line breaks and no trailing newline.
std::string base64Encode(const std::string& text);
std::string base64Encode(const unsigned char* bytes, std::size_t length);

// The bytes of Base64 text. Every character outside the alphabet (padding, line breaks, stray bytes) is
// skipped, and the bits of an incomplete last group are dropped.
std::string base64Decode(std::string_view text);

} // namespace F2
