#pragma once

#include <cstdint>

namespace F2 {

// The running state of one SHA-1 digest (FIPS 180-1).
struct Sha1Context {
    std::uint32_t state[5];
    // Bits hashed so far, low word first.
    std::uint32_t count[2];
    std::uint8_t block[64];
};

void sha1Init(Sha1Context& context);
// Adds bytes; every complete 64-byte block is transformed at once, the rest waits in the block.
void sha1Update(Sha1Context& context, const std::uint8_t* data, std::uint32_t length);
// The compression function on one block, its words read big-endian.
void sha1Transform(std::uint32_t state[5], const std::uint8_t block[64]);
// Pads, writes the 20-byte digest and clears the context.
void sha1Final(std::uint8_t digest[20], Sha1Context& context);

// Writes the 20-byte digest of `length` bytes and a zero byte behind it (21 bytes in all). A length of 0
// or less is the empty message.
void sha1Digest(std::uint8_t* output, const std::uint8_t* data, std::int32_t length);
// Writes the digest as 40 upper-case hexadecimal digits, without a terminating zero.
void sha1Hex(char* output, const std::uint8_t* data, std::uint32_t length);

} // namespace F2
