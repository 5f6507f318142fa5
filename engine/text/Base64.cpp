#include "engine/text/Base64.h"

#include <algorithm>
#include <array>

namespace F2 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kChunkSize = 256;
constexpr std::size_t kCodeBufferSize = 512;

char encodeValue(unsigned value) {
    return kAlphabet[value & 0x3F];
}

} // namespace

void base64InitState(Base64State& state) {
    state.step = 0;
    state.pending = 0;
    state.groupCount = 0;
}

std::size_t base64EncodeBlock(const unsigned char* input, std::size_t length, char* output,
                              Base64State& state) {
    char* out = output;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned byte = input[i];
        switch (state.step) {
        case 0:
            *out++ = encodeValue(byte >> 2);
            state.pending = static_cast<unsigned char>((byte & 0x03) << 4);
            state.step = 1;
            break;
        case 1:
            *out++ = encodeValue(state.pending | (byte >> 4));
            state.pending = static_cast<unsigned char>((byte & 0x0F) << 2);
            state.step = 2;
            break;
        default:
            *out++ = encodeValue(state.pending | (byte >> 6));
            *out++ = encodeValue(byte);
            state.pending = 0;
            state.step = 0;
            ++state.groupCount;
            break;
        }
    }
    return static_cast<std::size_t>(out - output);
}

std::size_t base64EncodeEnd(char* output, Base64State& state) {
    char* out = output;
    if (state.step == 1) {
        *out++ = encodeValue(state.pending);
        *out++ = '=';
        *out++ = '=';
    } else if (state.step == 2) {
        *out++ = encodeValue(state.pending);
        *out++ = '=';
    }
    *out = '\n';
    return static_cast<std::size_t>(out - output);
}

std::string base64Encode(const std::string& text) {
    return base64Encode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string base64Encode(const unsigned char* bytes, std::size_t length) {
    std::string result;
    if (bytes == nullptr || length == 0) {
        return result;
    }
    result.reserve((length + 2) / 3 * 4);
    Base64State state;
    base64InitState(state);
    char code[kCodeBufferSize];
    for (std::size_t offset = 0; offset < length; offset += kChunkSize) {
        std::size_t chunk = std::min(kChunkSize, length - offset);
        result.append(code, base64EncodeBlock(bytes + offset, chunk, code, state));
    }
    result.append(code, base64EncodeEnd(code, state));
    base64InitState(state);
    return result;
}

std::string base64Decode(std::string_view text) {
    static const auto values = [] {
        std::array<signed char, 256> table{};
        table.fill(-1);
        for (int i = 0; i < 64; ++i)
            table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        return table;
    }();
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    unsigned bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        const int value = values[static_cast<unsigned char>(c)];
        if (value < 0)
            continue;
        bits = (bits << 6) | static_cast<unsigned>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    return bytes;
}

} // namespace F2
