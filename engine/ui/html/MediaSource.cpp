#include "engine/ui/html/MediaSource.h"

#include "engine/base/Logger.h"
#include "engine/net/http/Uri.h"
#include "engine/renderer/images/AtlasManager.h"

#include <algorithm>
#include <string_view>

namespace F2::html {

namespace {

constexpr std::size_t kShownBytes = 32;
// Longer addresses are refused before parsing, whose failure would log the whole text.
constexpr std::size_t kMaxAddressBytes = 4096;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
           });
}

bool isWebAddress(const std::string& source) {
    if (source.size() > kMaxAddressBytes)
        return false;
    if (!std::all_of(source.begin(), source.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
        return false;
    if (!startsWithNoCase(source, "http://") && !startsWithNoCase(source, "https://"))
        return false;
    core::http::Uri uri;
    if (!uri.parse(source))
        return false;
    const std::string scheme = uri.scheme();
    const bool web = (scheme.size() == 4 && startsWithNoCase(scheme, "http")) ||
                     (scheme.size() == 5 && startsWithNoCase(scheme, "https"));
    return web && !uri.host().empty();
}

// The first bytes with anything but printable ASCII shown as '?'.
std::string shownPart(const std::string& source) {
    std::string shown = source.substr(0, kShownBytes);
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c < 0x20 || c >= 0x7F; }, '?');
    return shown;
}

} // namespace

bool isAllowedMediaSource(const std::string& source) {
    const renderer::AtlasManager* atlases = renderer::AtlasManager::current();
    if (atlases && !source.empty() && atlases->hasImage(source))
        return true;
    if (isWebAddress(source))
        return true;
    getLogger().error("Media source refused: {} bytes starting '{}'", source.size(), shownPart(source));
    return false;
}

} // namespace F2::html
