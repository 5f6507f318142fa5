#include "engine/text/Base64.h"

#include <algorithm>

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

} // namespace F2
