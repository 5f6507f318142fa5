#include "engine/renderer/gpu/ShaderContainer.h"

#include <algorithm>
#include <cstring>

namespace F2::renderer::gpu {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n)
        : m_p(p)
        , m_left(n) {}
    bool take(void* out, std::size_t n) {
        if (n > m_left)
            return false;
        if (n)
            std::memcpy(out, m_p, n);
        m_p += n;
        m_left -= n;
        return true;
    }
    bool u8(std::uint8_t& v) { return take(&v, 1); }
    bool u16(std::uint16_t& v) {
        std::uint8_t b[2];
        if (!take(b, 2))
            return false;
        v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::uint8_t b[4];
        if (!take(b, 4))
            return false;
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    bool text(std::string& s, std::size_t n) {
        if (n > m_left)
            return false;
        s.assign(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
        m_left -= n;
        return true;
    }
    std::size_t left() const { return m_left; }

private:
    const std::uint8_t* m_p;
    std::size_t m_left;
};

} // namespace

std::vector<std::uint8_t> ShaderContainer::serialize() const {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    put16(out, kVersion);
    out.push_back(static_cast<std::uint8_t>(stage));
    out.push_back(0);
    put32(out, static_cast<std::uint32_t>(bindings.size()));
    for (const ShaderBinding& b : bindings) {
        out.push_back(static_cast<std::uint8_t>(b.kind));
        out.push_back(b.semanticIndex);
        put16(out, b.slot);
        const auto len = static_cast<std::uint16_t>(std::min<std::size_t>(b.name.size(), 0xFFFF));
        put16(out, len);
        out.insert(out.end(), b.name.begin(), b.name.begin() + len);
    }
    put32(out, static_cast<std::uint32_t>(glsl.size()));
    out.insert(out.end(), glsl.begin(), glsl.end());
    return out;
}

std::optional<ShaderContainer> ShaderContainer::parse(const void* data, std::size_t size) {
    if (!data)
        return std::nullopt;
    Reader r(static_cast<const std::uint8_t*>(data), size);
    char magic[4];
    std::uint16_t version = 0;
    std::uint8_t stage = 0, reserved = 0;
    std::uint32_t count = 0;
    if (!r.take(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !r.u16(version) || version != kVersion ||
        !r.u8(stage) || stage > 1 || !r.u8(reserved) || !r.u32(count))
        return std::nullopt;
    // Each binding takes at least 6 bytes: a huge count is a damaged file.
    if (count > r.left() / 6)
        return std::nullopt;
    ShaderContainer c;
    c.stage = static_cast<ShaderStage>(stage);
    c.bindings.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        ShaderBinding b;
        std::uint8_t kind = 0;
        std::uint16_t len = 0;
        if (!r.u8(kind) || kind > 2 || !r.u8(b.semanticIndex) || !r.u16(b.slot) || !r.u16(len) ||
            !r.text(b.name, len))
            return std::nullopt;
        b.kind = static_cast<ShaderBindingKind>(kind);
        c.bindings.push_back(std::move(b));
    }
    std::uint32_t glslLength = 0;
    if (!r.u32(glslLength) || glslLength != r.left() || !r.text(c.glsl, glslLength))
        return std::nullopt;
    return c;
}

int ShaderContainer::attributeLocation(const std::string& semantic, std::uint32_t semanticIndex) const {
    for (const ShaderBinding& b : bindings)
        if (b.kind == ShaderBindingKind::attribute && b.semanticIndex == semanticIndex && b.name == semantic)
            return b.slot;
    return -1;
}

} // namespace F2::renderer::gpu
