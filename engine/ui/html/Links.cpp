#include "engine/ui/html/Links.h"

namespace F2::html {

std::string joinLink(std::string_view base, std::string_view link) {
    std::string joined(base);
    if (!base.empty() && !link.empty() && base.back() != '/' && link.front() != '/')
        joined += '/';
    joined += link;
    return joined;
}

} // namespace F2::html
