// Fuzz entry for the image decoders (PNG, JPEG, WebP and icons, chosen by the first bytes); built with
// tools/fuzz.sh.
#include "engine/renderer/images/Image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    F2::renderer::Image image;
    image.decodeBytes({data, size});
    if (image.isUsable()) {
        const std::size_t expected = static_cast<std::size_t>(image.width()) * image.height() *
                                     static_cast<std::size_t>(image.bytesPerPixel());
        if (image.pixels().size() != expected)
            __builtin_trap();
    }
    return 0;
}
