#pragma once

#include <cstdint>
#include <span>

namespace F2::io {

class ResourcePack;

// The resource pack linked into the running program by zr_embed_pack(); empty in a
// program that embeds none.
std::span<const std::uint8_t> embeddedPack();

// The reader over embeddedPack(), named "res.vdat"; made on first use, lives until exit.
// Invalid (and logged once) when the program embeds no pack.
const ResourcePack& embeddedResourcePack();

} // namespace F2::io
