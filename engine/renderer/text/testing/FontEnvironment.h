#pragma once

#include "engine/base/ProcessValues.h"
#include "engine/io/testing/PackContext.h"
#include "engine/renderer/text/FallbackSet.h"

#include <memory>
#include <string>

namespace F2::renderer::testing {

// The fonts' surroundings as the application core sets them up: the program's pack as the context's
// resources, its fallback faces, and the user's locale "en_US"; restored when it goes.
class FontEnvironment {
public:
    FontEnvironment()
        : m_savedLocale(userLocale()) {
        userLocale() = "en_US";
        setFallbackFontsFiller(&fillFallbackFontsFromPack);
        m_context = std::make_unique<test::PackContext>();
    }
    ~FontEnvironment() {
        m_context.reset();
        setFallbackFontsFiller(nullptr);
        userLocale() = m_savedLocale;
    }
    FontEnvironment(const FontEnvironment&) = delete;
    FontEnvironment& operator=(const FontEnvironment&) = delete;

    // Serves another pack instead.
    void usePack(const IResourcePackAccess* pack) {
        m_context.reset();
        m_context = std::make_unique<test::PackContext>(pack);
    }

private:
    std::string m_savedLocale;
    std::unique_ptr<test::PackContext> m_context;
};

} // namespace F2::renderer::testing
