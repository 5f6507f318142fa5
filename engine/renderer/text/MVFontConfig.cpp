// The configuration step and the fallback chain of MVFont.
#include "engine/base/AppContext.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/MVConfiguration.h"
#include "engine/io/MVDataSourceFactory.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/text/FontFace.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/MVFont.h"

#include <cmath>
#include <cstdlib>

namespace F2 {
namespace {

bool packHasEntry(const std::string& name) {
    ResourceManager* resources = AppContext::resources();
    return resources && resources->exists(name);
}

// Decimal with an optional sign and leading blanks; whatever follows the digits is ignored.
std::int64_t leadingNumber(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

std::unordered_set<std::uint32_t> MVFont::parseSymbolSet(const std::string& text) {
    std::unordered_set<std::uint32_t> symbols;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find(';', start);
        const std::string item =
            trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        if (item.empty())
            continue;
        const auto dash = item.find('-', 1);
        if (dash != std::string::npos) {
            const std::int64_t low = leadingNumber(item.substr(0, dash));
            const std::int64_t high = leadingNumber(item.substr(dash + 1));
            // A range beyond Unicode would only fill memory.
            for (std::int64_t c = std::max<std::int64_t>(low, 0); c <= std::min<std::int64_t>(high, 0x10FFFF);
                 ++c)
                symbols.insert(static_cast<std::uint32_t>(c));
        } else {
            symbols.insert(static_cast<std::uint32_t>(leadingNumber(item)));
        }
    }
    return symbols;
}

void MVFont::loadConfig(float defaultLineHeight) {
    if (!m_data)
        return;
    float lineHeight = defaultLineHeight;
    float scale = 1.0f;
    bool monospace = false;
    const std::string file = "font" + m_name + "cfg.txt";
    if (packHasEntry(file)) {
        MVConfiguration config;
        config.load(file);
        float verticalAlignSize = 0.0f;
        std::string symbols;
        config.readFloat("lineHeight", lineHeight);
        config.readFloat("verticalAlignSize", verticalAlignSize);
        config.readFloat("scale", scale);
        config.readString("fallback", m_fallbackName);
        config.readString("symbolset", symbols);
        config.readBool("monospace", monospace);
        m_symbols = parseSymbolSet(symbols);
        lineHeight = std::floor(scale * lineHeight);

        if (!m_fallbackName.empty()) {
            if (m_fallbackName.rfind("fallback:", 0) == 0) {
                const std::int32_t weight = m_fallbackName == "fallback:bold"   ? FallbackBold
                                            : m_fallbackName == "fallback:thin" ? FallbackThin
                                                                                : FallbackNormal;
                fillFallbackFonts(weight, m_fallbacks);
            } else if (m_manager) {
                m_primaryFallback = m_manager->getFont(m_fallbackName, lineHeight);
            }
        }
    }

    m_face = FontFace::create(m_data);
    if (monospace && m_face) {
        m_face->setMonospace(true);
        m_face->setReferenceGlyph(FT_Get_Char_Index(m_face->face(), 'O'));
    }
    m_data.reset();
    if (m_face)
        metrics(static_cast<std::uint32_t>(lineHeight));
    m_lineHeight = lineHeight;
    m_glyphScale = scale;
}

bool MVFont::inSymbolSet(std::uint32_t codePoint) const {
    return m_symbols.empty() || m_symbols.count(codePoint) != 0;
}

std::shared_ptr<MVFont> MVFont::makeFallback(const std::shared_ptr<MVDataSourceFactory>& factory) {
    if (!m_manager || !factory)
        return nullptr;
    return m_manager->createFont(factory->name(), factory->create(), m_lineHeight);
}

std::shared_ptr<MVFont> MVFont::namedFallback(const std::string& name, GlyphKey key) {
    const auto loaded = m_namedFallbacks.find(name);
    if (loaded != m_namedFallbacks.end()) {
        std::shared_ptr<MVFont> font = loaded->second.lock();
        return font && font->hasGlyph(key) ? font : nullptr;
    }
    const auto factory = m_fallbacks.named.find(name);
    if (factory == m_fallbacks.named.end())
        return nullptr;
    std::shared_ptr<MVFont> font = makeFallback(factory->second);
    if (!font)
        return nullptr;
    m_namedFallbacks[name] = font;
    return font->hasGlyph(key) ? font : nullptr;
}

std::shared_ptr<MVFont> MVFont::primaryFallback(GlyphKey key) {
    std::shared_ptr<MVFont> font = m_primaryFallback.lock();
    if (!font) {
        if (!m_fallbacks.primary)
            return nullptr;
        font = makeFallback(m_fallbacks.primary);
        m_primaryFallback = font;
        if (!font)
            return nullptr;
    }
    return font->hasGlyph(key) ? font : nullptr;
}

std::shared_ptr<MVFont> MVFont::findFontFor(GlyphKey key) {
    if (auto font = namedFallback(userLocale(), key))
        return font;
    if (auto font = primaryFallback(key))
        return font;
    for (const auto& [name, factory] : m_fallbacks.named)
        if (auto font = namedFallback(name, key))
            return font;
    if (!m_manager)
        return nullptr;
    std::shared_ptr<MVFont> fallback = m_manager->getFont("default", m_lineHeight);
    if (!fallback || fallback.get() == this)
        return nullptr;
    if (fallback->hasGlyph(key))
        return fallback;
    if (auto font = fallback->namedFallback(userLocale(), key))
        return font;
    return fallback->primaryFallback(key);
}

} // namespace F2
