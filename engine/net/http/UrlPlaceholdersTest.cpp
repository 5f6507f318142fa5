#include "engine/net/http/UrlPlaceholders.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(UrlPlaceholdersTest, ResourcePathsAndPlaceholdersResolveToTheirEndpoints) {
    core::http::clearUrlPlaceholders();
    core::http::setUrlPlaceholder("[resources_endpoint]", "https://res.test");
    core::http::setUrlPlaceholder("[web_static_endpoint]", "https://web.test");
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"/storage/public/a.png", "https://res.test/storage/public/a.png"},
        {"x/storage/public/a.png", "x/storage/public/a.png"},
        {"[web_static_endpoint]/img/b.png", "https://web.test/img/b.png"},
        // A placeholder ends what comes before it.
        {"x[web_static_endpoint]/b.png", "https://web.test/b.png"},
        {"[unknown_endpoint]/c.png", "[unknown_endpoint]/c.png"},
        {"[resources_endpoint]/d.png", "https://res.test/d.png"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveResourceUrl(c.path), c.url) << c.path;

    core::http::clearUrlPlaceholders();
    EXPECT_EQ(resolveResourceUrl("/storage/public/a.png"), "/storage/public/a.png");
}

} // namespace
} // namespace F2
