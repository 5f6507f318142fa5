#pragma once

#include <map>
#include <string>

namespace F2::core::http {

// The placeholder names that request addresses may carry (such as "[resources_endpoint]") with the
// values the configuration gives them. The table starts with the built-in values of "[resources_endpoint]",
// "[web_static_endpoint]" and "[fsms_endpoint]"; the layers that read the configuration set the rest. Safe
// from any thread.
void setUrlPlaceholder(const std::string& name, const std::string& value);
void clearUrlPlaceholders();
// The value configured for the name, or "" when none is.
std::string urlPlaceholder(const std::string& name);
// The text with every occurrence of every configured name replaced by its value; a text without such
// names comes back unchanged.
std::string expandUrlPlaceholders(const std::string& text);

} // namespace F2::core::http

namespace F2 {

// A path beginning with "/storage/public" gets the "[resources_endpoint]" value put in front of it; any other
// text goes through substituteEndpoints.
std::string resolveResourceUrl(const std::string& path);
// For each configured placeholder that the text contains, everything up to and including its first
// occurrence is replaced by the placeholder's value (placeholders start the addresses that carry them).
std::string substituteEndpoints(std::string text);

} // namespace F2
