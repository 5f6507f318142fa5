#include "engine/renderer/images/ImageSizeRules.h"

#include <cmath>

namespace F2::renderer {
namespace {

bool outside(std::int32_t requested, std::int32_t natural) {
    const double half = std::floor(natural * 0.5 + 0.5);
    const double oneAndHalf = std::floor(natural * 1.5 + 0.5);
    return requested < half || requested > oneAndHalf;
}

} // namespace

bool tooFar(std::int32_t iw, std::int32_t ih, std::int32_t w, std::int32_t h) {
    if (w == 0 && h == 0)
        return false;
    if (h == 0)
        return outside(w, iw);
    return outside(h, ih) || (w != 0 && outside(w, iw));
}

bool flagsAllow(std::int32_t iw, std::int32_t ih, std::int32_t w, std::int32_t h, std::int32_t sizeFlags) {
    if ((sizeFlags & DoNotEnlarge) && (w > iw || h > ih))
        return false;
    // An unrequested side counts as 0 here, so any image is "larger" than it.
    if ((sizeFlags & DoNotShrink) && (iw > w || ih > h))
        return false;
    return true;
}

std::string sizeKey(std::int32_t w, std::int32_t h, std::int32_t sizeFlags) {
    if (w == 0 && h == 0)
        return {};
    std::string key =
        std::to_string(static_cast<std::uint32_t>(w)) + "x" + std::to_string(static_cast<std::uint32_t>(h));
    if (sizeFlags != 0)
        key += "x" + std::to_string(static_cast<std::uint32_t>(sizeFlags));
    return key;
}

std::string requestKey(const std::string& name, const std::string& key) {
    return name.substr(0, name.find(' ')) + key;
}

} // namespace F2::renderer
