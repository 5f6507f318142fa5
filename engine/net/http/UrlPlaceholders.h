#pragma once

#include <map>
#include <string>

namespace F2::core::http {

// The placeholder names that request addresses may carry (such as "[resources_endpoint]") with the
// values the configuration gives them. Set by the layers that read the configuration; safe from any
// thread.
void setUrlPlaceholder(const std::string& name, const std::string& value);
void clearUrlPlaceholders();
// The value configured for the name, or "" when none is.
std::string urlPlaceholder(const std::string& name);
// The text with every occurrence of every configured name replaced by its value; a text without such
// names comes back unchanged.
std::string expandUrlPlaceholders(const std::string& text);

} // namespace F2::core::http
