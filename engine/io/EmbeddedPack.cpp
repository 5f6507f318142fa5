#include "engine/io/EmbeddedPack.h"

#include "engine/io/PackFormat.h"
#include "engine/io/ResourcePack.h"

// Defined by the object that zr_embed_pack() links into a program; weak so that
// programs without a pack still link and see an empty one.
extern "C" {
extern const std::uint8_t zr_res_vdat_start[] __attribute__((weak));
extern const std::uint8_t zr_res_vdat_end[] __attribute__((weak));
}

namespace F2::io {

std::span<const std::uint8_t> embeddedPack() {
    const std::uint8_t* start = zr_res_vdat_start;
    const std::uint8_t* end = zr_res_vdat_end;
    if (start == nullptr || end == nullptr || end < start) {
        return {};
    }
    return {start, static_cast<std::size_t>(end - start)};
}

const ResourcePack& embeddedResourcePack() {
    static const ResourcePack instance(embeddedPack(), pack::kDefaultName);
    return instance;
}

} // namespace F2::io
