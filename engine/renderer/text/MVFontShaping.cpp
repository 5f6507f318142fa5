// Complex-script shaping with HarfBuzz and right-to-left ordering of MVFont.
#include "engine/base/Logger.h"
#include "engine/renderer/text/FontFace.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/renderer/text/ScriptShaper.h"

#include <algorithm>
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

namespace F2 {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

constexpr char32_t kWhitespace[] = {0x0009, 0x000A, 0x000D, 0x0020, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                    0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x200B, 0x205F, 0x3000};

bool isWhitespace(char32_t c) {
    return std::binary_search(std::begin(kWhitespace), std::end(kWhitespace), c);
}

std::int32_t scriptOfCodePoint(char32_t c) {
    for (std::size_t i = 0; i < kComplexScripts.size(); ++i)
        if (c >= kComplexScripts[i].first && c <= kComplexScripts[i].last)
            return static_cast<std::int32_t>(i);
    return -1;
}

hb_script_t hbScript(std::int32_t script) {
    return hb_script_from_string(kComplexScripts[static_cast<std::size_t>(script)].tag, 4);
}

std::vector<hb_tag_t> featureTags(hb_face_t* face, hb_tag_t table) {
    std::vector<hb_tag_t> tags;
    hb_tag_t chunk[64];
    for (unsigned int offset = 0;;) {
        unsigned int count = std::size(chunk);
        hb_ot_layout_table_get_feature_tags(face, table, offset, &count, chunk);
        tags.insert(tags.end(), chunk, chunk + count);
        if (count < std::size(chunk))
            break;
        offset += count;
    }
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    return tags;
}

// Every feature of the face's positioning table that its substitution table lacks, switched off.
std::vector<hb_feature_t> positioningOnlyFeatures(hb_face_t* face) {
    const std::vector<hb_tag_t> substitution = featureTags(face, HB_OT_TAG_GSUB);
    std::vector<hb_feature_t> features;
    for (hb_tag_t tag : featureTags(face, HB_OT_TAG_GPOS))
        if (!std::binary_search(substitution.begin(), substitution.end(), tag))
            features.push_back({tag, 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    return features;
}

// Runs of one direction in reverse order; a left-to-right run's single edge blank goes to its other end.
ShapedText reorderRightToLeft(const ShapedText& in) {
    ShapedText out;
    const std::size_t k = in.glyphs.size();
    out.glyphs.reserve(k);
    out.clusters.reserve(k);
    out.directions.reserve(k);
    auto emit = [&](std::size_t i) {
        out.glyphs.push_back(in.glyphs[i]);
        out.clusters.push_back(in.clusters[i]);
        out.directions.push_back(in.directions[i]);
    };
    std::size_t end = k;
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && in.directions[start - 1] == in.directions[end - 1])
            --start;
        const bool leftToRight = in.directions[start] != MVFont::kRightToLeft;
        const bool firstBlank = isWhitespace(in.glyphs[start]);
        const bool lastBlank = isWhitespace(in.glyphs[end - 1]);
        if (leftToRight && end - start > 1 && firstBlank && !lastBlank) {
            for (std::size_t i = start + 1; i < end; ++i)
                emit(i);
            emit(start);
        } else if (leftToRight && end - start > 1 && lastBlank && !firstBlank) {
            emit(end - 1);
            for (std::size_t i = start; i + 1 < end; ++i)
                emit(i);
        } else {
            for (std::size_t i = start; i < end; ++i)
                emit(i);
        }
        end = start;
    }
    if (out.glyphs.size() >= 2) {
        const std::size_t n = out.glyphs.size();
        auto rightToLeftSide = [&](std::size_t i) {
            return isWhitespace(out.glyphs[i]) || out.directions[i] == MVFont::kRightToLeft;
        };
        for (std::size_t i = 0; i < n; ++i) {
            if (!isWhitespace(out.glyphs[i]))
                continue;
            const bool leftSide = i == 0 || rightToLeftSide(i - 1);
            const bool rightSide = i + 1 == n || rightToLeftSide(i + 1);
            if (leftSide && rightSide)
                out.directions[i] = MVFont::kRightToLeft;
        }
    }
    return out;
}

hb_bool_t rememberedNominalGlyph(hb_font_t* font, void* data, hb_codepoint_t codePoint, hb_codepoint_t* glyph,
                                 void*) {
    auto& shaper = *static_cast<ScriptShaper*>(data);
    const std::size_t slot = codePoint - shaper.firstCodePoint;
    if (codePoint < shaper.firstCodePoint || slot >= shaper.nominalGlyphs.size())
        return hb_font_get_nominal_glyph(hb_font_get_parent(font), codePoint, glyph);
    std::uint32_t& remembered = shaper.nominalGlyphs[slot];
    if (remembered == ScriptShaper::kUnknownGlyph) {
        hb_codepoint_t found = 0;
        remembered = hb_font_get_nominal_glyph(hb_font_get_parent(font), codePoint, &found) ? found : 0;
    }
    if (remembered == 0)
        return false;
    *glyph = remembered;
    return true;
}

hb_font_funcs_t* rememberingFontFuncs() {
    static hb_font_funcs_t* const funcs = [] {
        hb_font_funcs_t* made = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(made, &rememberedNominalGlyph, nullptr, nullptr);
        hb_font_funcs_make_immutable(made);
        return made;
    }();
    return funcs;
}

} // namespace

ScriptShaper::~ScriptShaper() {
    if (plan)
        hb_shape_plan_destroy(plan);
    if (shapingFont)
        hb_font_destroy(shapingFont);
    if (hbFont)
        hb_font_destroy(hbFont);
    if (buffer)
        hb_buffer_destroy(buffer);
}

std::int32_t scriptDirection(std::int32_t script) {
    return hb_script_get_horizontal_direction(hbScript(script)) == HB_DIRECTION_RTL ? MVFont::kRightToLeft
                                                                                    : MVFont::kLeftToRight;
}

void MVFont::prepareShaper(std::int32_t script) {
    ScriptShaper& shaper = *m_shapers[static_cast<std::size_t>(script)];
    if (!shaper.font) {
        shaper.font = findFontFor(GlyphKey{kComplexScripts[static_cast<std::size_t>(script)].first, 0});
        if (shaper.font && shaper.font->m_face) {
            shaper.hbFont = hb_ft_font_create(shaper.font->m_face->face(), nullptr);
            shaper.shapingFont = hb_font_create_sub_font(shaper.hbFont);
            hb_font_set_funcs(shaper.shapingFont, rememberingFontFuncs(), &shaper, nullptr);
            const ComplexScript& range = kComplexScripts[static_cast<std::size_t>(script)];
            shaper.firstCodePoint = range.first;
            shaper.nominalGlyphs.assign(range.last - range.first + 1, ScriptShaper::kUnknownGlyph);
            shaper.features = positioningOnlyFeatures(hb_font_get_face(shaper.hbFont));
            shaper.recorded.assign(shaper.font->m_face->glyphCount(), false);
        }
    }
    if (!shaper.buffer) {
        shaper.buffer = hb_buffer_create();
        hb_buffer_reset(shaper.buffer);
        hb_buffer_set_direction(shaper.buffer,
                                shaper.direction == kRightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(shaper.buffer, hbScript(script));
        hb_buffer_set_flags(shaper.buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    }
}

std::int32_t MVFont::shapeRun(std::int32_t script, std::u32string_view run, ShapedText& out,
                              std::int32_t clusterBase) {
    ScriptShaper& shaper = *m_shapers[static_cast<std::size_t>(script)];
    if (shaper.buffer) {
        hb_buffer_set_length(shaper.buffer, 0);
        hb_buffer_add_utf32(shaper.buffer, reinterpret_cast<const std::uint32_t*>(run.data()),
                            static_cast<int>(run.size()), 0, static_cast<int>(run.size()));
    }
    if (!shaper.hbFont || !shaper.buffer) {
        getLogger().error("Font not found for {}", m_name);
        return 0;
    }
    if (!shaper.plan) {
        hb_segment_properties_t properties;
        hb_buffer_get_segment_properties(shaper.buffer, &properties);
        shaper.plan =
            hb_shape_plan_create_cached(hb_font_get_face(shaper.hbFont), &properties, shaper.features.data(),
                                        static_cast<unsigned int>(shaper.features.size()), nullptr);
    }
    // What hb_shape does, without finding the plan again for every run.
    hb_shape_plan_execute(shaper.plan, shaper.shapingFont, shaper.buffer, shaper.features.data(),
                          static_cast<unsigned int>(shaper.features.size()));
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(shaper.buffer, &count);
    FontFace* face = shaper.font->m_face.get();
    const std::uint32_t base = kComplexScripts[static_cast<std::size_t>(script)].glyphCodeBase;
    for (unsigned int g = 0; g < count; ++g) {
        const std::uint32_t index = infos[g].codepoint;
        const std::uint32_t code = index + base;
        if (index < shaper.recorded.size() && !shaper.recorded[index]) {
            face->glyphIndexOverrides()[code] = index;
            shaper.recorded[index] = true;
        }
        out.glyphs.push_back(code);
        out.clusters.push_back(static_cast<std::int32_t>(infos[g].cluster) + clusterBase);
        out.directions.push_back(shaper.direction);
    }
    return static_cast<std::int32_t>(run.size());
}

ShapedText MVFont::shape(const std::u32string& text) {
    m_shapers.resize(kComplexScripts.size());
    for (std::size_t i = 0; i < m_shapers.size(); ++i)
        if (!m_shapers[i]) {
            m_shapers[i] = std::make_unique<ScriptShaper>();
            m_shapers[i]->direction = scriptDirection(static_cast<std::int32_t>(i));
        }

    ShapedText out;
    out.glyphs.reserve(text.size());
    out.clusters.reserve(text.size());
    out.directions.reserve(text.size());
    bool rightToLeft = false;
    std::int32_t outputIndex = 0;
    std::int32_t runScript = -1;
    std::size_t runStart = 0;
    const std::size_t n = text.size();
    for (std::size_t a = 0; a < n; ++a) {
        const char32_t c = text[a];
        const char32_t next = a + 1 < n ? text[a + 1] : 0;
        std::int32_t script = scriptOfCodePoint(c);
        if (runScript >= 0 && c == kZeroWidthJoiner) {
            // A joiner stays inside its run; the run ends with it unless the script goes on after it.
            if (scriptOfCodePoint(next) == runScript)
                continue;
            script = runScript;
        }
        if (script < 0) {
            out.glyphs.push_back(c);
            out.clusters.push_back(outputIndex);
            out.directions.push_back(kLeftToRight);
            ++outputIndex;
            continue;
        }
        if (runScript < 0) {
            runScript = script;
            runStart = a;
        }
        if (c != kZeroWidthJoiner && (scriptOfCodePoint(next) == script || next == kZeroWidthJoiner))
            continue;

        ScriptShaper& shaper = *m_shapers[static_cast<std::size_t>(script)];
        if (shaper.direction != kLeftToRight)
            rightToLeft = true;
        prepareShaper(script);
        outputIndex +=
            shapeRun(script, std::u32string_view(text).substr(runStart, a - runStart + 1), out, outputIndex);
        runScript = -1;
    }
    if (!rightToLeft || out.glyphs.empty())
        return out;
    return reorderRightToLeft(out);
}

} // namespace F2
